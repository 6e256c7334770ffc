// Table mode for the page, in a worker of its own so that a long table never
// holds the page up. The worker's script is the program (veldran.js) followed
// by this file. Each run is `veldran --table OPTIONS NAME` over the chosen
// file, read where it lies a piece at a time (WORKERFS), or over the pasted
// rows as standard input: the same first read, header and units as at the
// command line. The output is handed on in Blobs of a few megabytes, never
// as one string; the first part of it also as bytes, for the page's grid.
//
// To the page: {kind: 'ready'} once the program is made after a {kind:
// 'start'}; for a run {kind: 'progress', read, size, rows}, {kind: 'output',
// blob, bytes?}, then {kind: 'done', status, messages, rows} or {kind:
// 'failed', reason, messages, rows}. The output goes to the chart's worker too
// (table_points.js), through the port the request brings, and then null.
'use strict';

(function () {
  const blob_size = 4 << 20;            // the output is handed on in Blobs of about this size
  const grid_limit = 64 << 20;          // the page's grid holds at most this much of the output
  const progress_interval_ms = 100;
  const eio = 29;                       // the program's I/O error

  let program_promise = null;
  let run = null;  // the run under way: its output, messages, counts and times

  // The program's console output: the table's rows, in pieces.
  // No terminal: the output is written as to a file.
  const page = {terminal: false, write: (bytes) => take_output(bytes)};

  function program() {
    if (program_promise === null) {
      program_promise = create_veldran({
        noInitialRun: true,
        veldran_page: page,
        print: (line) => run && run.messages.push(line),
        printErr: (line) => run && run.messages.push(line),
      }).then((module) => {
        watch_reads(module);
        module.FS.mkdir('/table');
        return module;
      });
    }
    return program_promise;
  }

  // The file is read from the browser a few megabytes at a time (each read
  // of a File costs a round trip to the browser), and the program's reads
  // are served from that. Every read counts towards the progress bar, and a
  // read the browser cannot make (the file changed or went away) is the
  // program's I/O error, which it reports as for any unreadable file.
  // The first read of a run is always reported, then one at most every
  // progress_interval_ms: a table that ends sooner still says it began,
  // however fast the machine.
  const read_ahead = 4 << 20;

  function watch_reads(module) {
    const operations = module.FS.filesystems.WORKERFS.stream_ops;
    operations.read = (stream, buffer, offset, length, position) => {
      let got;
      try {
        got = read_through(stream.node, buffer, offset, length, position);
      } catch (error) {
        run.read_error = String(error && error.message || error);
        throw new module.FS.ErrnoError(eio);
      }
      run.read = Math.max(run.read, position + got);
      const now = performance.now();
      if (run.reported === null || now - run.reported >= progress_interval_ms) {
        run.reported = now;
        postMessage({kind: 'progress', read: run.read, size: run.size, rows: rows_so_far()});
      }
      return got;
    };
  }

  function read_through(node, buffer, offset, length, position) {
    if (position >= node.size) {
      return 0;
    }
    let held = run.held;
    if (held === null || held.node !== node || position < held.from || position >= held.from + held.bytes.length) {
      const piece = node.contents.slice(position, position + Math.max(length, read_ahead));
      held = run.held = {node, from: position, bytes: new Uint8Array(new FileReaderSync().readAsArrayBuffer(piece))};
    }
    const start = position - held.from;
    const part = held.bytes.subarray(start, Math.min(held.bytes.length, start + length));
    buffer.set(part, offset);
    return part.length;
  }

  function rows_so_far() {
    return Math.max(0, run.line_ends - 1);  // the first line is the header
  }

  function take_output(bytes) {
    for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) {
      ++run.line_ends;
    }
    run.pending.push(bytes);
    run.pending_size += bytes.length;
    if (run.pending_size >= blob_size) {
      hand_on_output();
    }
  }

  function hand_on_output() {
    if (run.pending_size === 0) {
      return;
    }
    const message = {kind: 'output', blob: new Blob(run.pending, {type: 'text/csv'})};
    if (run.grid_size < grid_limit) {
      message.bytes = run.pending.map((piece) => piece.slice());
      run.grid_size += run.pending_size;
    }
    postMessage(message, (message.bytes || []).map((piece) => piece.buffer));
    // The same bytes to the chart's worker, which bins them meanwhile.
    run.points.postMessage(run.pending, run.pending.map((piece) => piece.buffer));
    run.pending = [];
    run.pending_size = 0;
  }

  // Copies the words into the program's memory as a command line's argv.
  function command_line(module, words) {
    const encoder = new TextEncoder();
    const pointers = module._malloc(4 * (words.length + 1));
    const texts = words.map((word) => {
      const bytes = encoder.encode(word + '\0');
      const at = module._malloc(bytes.length);
      module.HEAPU8.set(bytes, at);
      return at;
    });
    const view = new Uint32Array(module.HEAPU8.buffer, pointers, words.length + 1);
    texts.forEach((at, i) => { view[i] = at; });
    view[words.length] = 0;
    return {argc: words.length, argv: pointers, free: () => texts.concat([pointers]).forEach(module._free)};
  }

  // The source as the program reads it: the chosen file under its own name
  // in /table, the working folder, or the pasted rows as standard input.
  function mount_source(module, request) {
    const FS = module.FS;
    const name = request.file !== null ? request.file.name : 'pasted';
    const data = request.file !== null ? request.file : new Blob([request.pasted]);
    FS.mount(FS.filesystems.WORKERFS, {blobs: [{name, data}]}, '/table');
    FS.chdir('/table');
    if (request.file === null) {
      if (FS.streams[0]) {
        FS.close(FS.streams[0]);
      }
      FS.open('/table/pasted', 'r');  // the lowest free descriptor: standard input
      return '-';
    }
    return name === '-' ? './-' : name;  // a file named "-" is not standard input
  }

  function unmount_source(module) {
    const FS = module.FS;
    if (FS.streams[0] && FS.streams[0].path === '/table/pasted') {
      FS.close(FS.streams[0]);
    }
    FS.chdir('/');
    FS.unmount('/table');
  }

  async function run_table(request) {
    run = {messages: [], pending: [], pending_size: 0, grid_size: 0, line_ends: 0, read: 0, reported: null,
           size: request.file !== null ? request.file.size : request.pasted.length, read_error: null,
           compute_ms: 0, held: null, points: request.points};
    let module;
    try {
      module = await program();
    } catch (error) {
      fail(`the program could not be started (${error})`);
      return;
    }
    let status;
    try {
      const operand = mount_source(module, request);
      // After "--" a name that begins as an option does is still the file's.
      const words = request.words.concat(request.file === null ? ['-'] : ['--', operand]);
      const line = command_line(module, words);
      try {
        const started = performance.now();
        status = module._web_run_table(line.argc, line.argv);
        run.compute_ms = performance.now() - started;
      } finally {
        line.free();
        unmount_source(module);
      }
    } catch (error) {
      // The instance is not to be trusted after this (most often it ran out
      // of memory): the next table gets a fresh one.
      program_promise = null;
      fail(memory_failure(error) ? 'the browser gave the program no more memory' : String(error));
      return;
    }
    hand_on_output();
    postMessage({kind: 'done', status, messages: run.messages, rows: rows_so_far(), read: run.read,
                 compute_ms: run.compute_ms, size: run.size, read_error: run.read_error});
    run.points.postMessage(null);
    run = null;
  }

  function memory_failure(error) {
    const text = String(error && (error.message || error));
    return error instanceof RangeError || /memory|Cannot enlarge|OOM/i.test(text);
  }

  function fail(reason) {
    try {
      hand_on_output();
    } catch (error) {
      reason += `; the output could not be kept either (${error})`;
    }
    postMessage({kind: 'failed', reason, messages: run.messages, rows: rows_so_far(), read: run.read,
                 size: run.size});
    run.points.postMessage(null);
    run = null;
  }

  self.onmessage = (event) => {
    const request = event.data;
    if (request.kind === 'run') {
      run_table(request);
    } else if (request.kind === 'start') {
      // Said once the program is made; a failure to make it is the first
      // table's to report.
      program().then(() => postMessage({kind: 'ready'}), () => {});
    }
  };
})();
