// Under node the program reads the files it is given as the native program
// does: each top-level folder of the host is mounted at its own path, and the
// working folder is the host's. The page has no host files, only what the
// user hands it.
Module['preRun'] = [].concat(Module['preRun'] || [], function mount_host_folders() {
  if (!ENVIRONMENT_IS_NODE) {
    return;
  }
  var host = require('fs');
  host.readdirSync('/').forEach(function (name) {
    var path = '/' + name;
    if (name === 'dev' || name === 'proc') {
      return;  // the program's own standard streams live in /dev
    }
    try {
      if (!host.statSync(path).isDirectory()) {
        return;
      }
      if (!FS.analyzePath(path).exists) {
        FS.mkdir(path);
      }
      FS.mount(NODEFS, {root: path}, path);
    } catch (e) {
      // A folder that cannot be looked at is one the program cannot read.
    }
  });
  FS.chdir(process.cwd());
});
