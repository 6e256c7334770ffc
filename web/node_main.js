// `node veldran.js ARGS...` runs the program with the command line and
// standard streams it was given, as the native veldran runs. Loaded by the
// page, the file only defines create_veldran.
if (typeof require === 'function' && typeof module === 'object' && require.main === module) {
  create_veldran({arguments: process.argv.slice(2)});
}
