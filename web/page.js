// The page around the program: the dialogue in an 80x25 terminal, the chart
// of each case, and table mode over a file the user hands over. Each run of
// the dialogue is a fresh instance of the program; table mode and the
// chart's curves use one more, which never waits for a key.
'use strict';

(function () {
  const encoder = new TextEncoder();

  // ---- The keys typed into the terminal, as bytes the program reads ----

  class KeyBytes {
    constructor() {
      this.bytes = [];
      this.waiter = null;
    }

    clear() {
      this.bytes = [];
      this.waiter = null;
    }

    push(text) {
      for (const byte of encoder.encode(text)) {
        this.bytes.push(byte);
      }
      if (this.waiter !== null) {
        this.waiter();
      }
    }

    take(room) {
      return Uint8Array.from(this.bytes.splice(0, room));
    }

    // Up to room bytes once at least one has come; none when timeout_ms
    // runs out first (a negative timeout waits as long as it takes).
    read(room, timeout_ms) {
      if (this.bytes.length > 0 || timeout_ms === 0) {
        return Promise.resolve(this.take(room));
      }
      return new Promise((resolve) => {
        let timer = null;
        this.waiter = () => {
          this.waiter = null;
          if (timer !== null) {
            clearTimeout(timer);
          }
          resolve(this.take(room));
        };
        if (timeout_ms > 0) {
          timer = setTimeout(() => {
            this.waiter = null;
            resolve(new Uint8Array(0));
          }, timeout_ms);
        }
      });
    }
  }

  const keys = new KeyBytes();
  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    scrollback: 0,
    cursorBlink: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 15,
    theme: {background: '#000000', foreground: '#c0c0c0'},
  });
  terminal.open(document.getElementById('terminal'));

  // ---- The chart, from the report rows as the program writes them ----

  const report_pattern = new RegExp(
    'Reduced pressure\\s*=\\s*(\\S+)\\s+Reduced temperature\\s*=\\s*(\\S+)\\s+Z factor\\s*=\\s*(none|\\S+)' +
    '[^]*?Enter any key to continue');
  let report_text = '';
  let report_decoder = new TextDecoder();

  let helper_promise = null;
  const helper_sink = {output: [], messages: []};

  // The instance for table mode and the curves, made when first needed.
  function helper() {
    if (helper_promise === null) {
      helper_promise = create_veldran({
        noInitialRun: true,
        veldran_page: {write: (bytes) => helper_sink.output.push(bytes)},
        print: (line) => helper_sink.messages.push(line),
        printErr: (line) => helper_sink.messages.push(line),
      });
    }
    return helper_promise;
  }

  function show_case(pr_text, tr_text, z_text) {
    helper().then((program) => {
      const note = draw_z_chart(document.getElementById('chart'), {
        pr: Number.parseFloat(pr_text),
        tr: Number.parseFloat(tr_text),
        z: z_text === 'none' ? NaN : Number.parseFloat(z_text),
        pr_text, tr_text, z_text,
        fit_z: (tr, pr) => program._web_fit_z(tr, pr),
        dak_z: (tr, pr) => program._web_dak_z(tr, pr),
      });
      document.getElementById('chart-note').textContent = note;
    });
  }

  function scan_for_report(bytes) {
    report_text += report_decoder.decode(bytes, {stream: true});
    const found = report_pattern.exec(report_text);
    if (found !== null) {
      report_text = report_text.slice(found.index + found[0].length);
      show_case(found[1], found[2], found[3]);
    } else if (report_text.length > 8192) {
      report_text = report_text.slice(-4096);
    }
  }

  // ---- The dialogue ----

  // How long the page took from its opening to the logo on the screen.
  let opened_to_logo_ms = null;
  function note_first_screen() {
    if (opened_to_logo_ms === null) {
      opened_to_logo_ms = performance.now();
    }
  }

  let run_number = 0;
  let running = false;

  function show_end(text) {
    running = false;
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended').hidden = false;
  }

  function start_dialogue() {
    const run = ++run_number;
    running = true;
    keys.clear();
    report_text = '';
    report_decoder = new TextDecoder();
    document.getElementById('ended').hidden = true;
    terminal.reset();
    terminal.focus();
    const page = {
      read: (room, timeout_ms) => keys.read(room, timeout_ms),
      write: (bytes) => {
        if (run === run_number) {
          terminal.write(bytes, note_first_screen);
          scan_for_report(bytes);
        }
      },
    };
    create_veldran({noInitialRun: true, veldran_page: page, print: () => {}, printErr: (line) => console.warn(line)})
      .then((program) => program.ccall('web_start_dialogue', 'number', [], [], {async: true}))
      .then((status) => status, (error) => {
        if (error && error.name === 'ExitStatus') {
          return error.status;
        }
        throw error;
      })
      .then((status) => {
        if (run === run_number) {
          show_end(status === 0 ? 'veldran has ended.' : `veldran has ended with status ${status}.`);
        }
      }, (error) => {
        if (run === run_number) {
          show_end(`veldran stopped: ${error}`);
        }
      });
  }

  terminal.onData((data) => {
    if (!running) {
      if (data === '\r') {
        start_dialogue();  // Enter starts again, as the button does
      }
      return;
    }
    if (data.includes('\x03')) {
      // Ctrl-C ends the program at once, as the interrupt key does at a
      // terminal; this run's instance is dropped where it waits.
      ++run_number;
      terminal.write('^C\r\n');
      show_end('veldran was interrupted (Ctrl-C).');
      return;
    }
    keys.push(data);
  });
  document.getElementById('restart').addEventListener('click', start_dialogue);

  // ---- Table mode ----

  const table = {name: null, bytes: null};
  const rows_shown = 200;

  function download_name(name) {
    const base = name === '-' ? 'pasted' : name.replace(/\.[^.]*$/, '');
    return `${base}-veldran.csv`;
  }

  // The panel's choices as the options of veldran --table.
  function table_arguments() {
    const words = ['veldran', '--table'];
    if (document.getElementById('table-dak').checked) {
      words.push('--reference', 'dak');
    }
    const temperature = document.getElementById('table-temperature-unit').value;
    if (temperature !== '') {
      words.push('--temperature-unit', temperature);
    }
    const pressure = document.getElementById('table-pressure-unit').value;
    if (pressure !== '') {
      words.push('--pressure-unit', pressure);
    }
    const atmosphere = document.getElementById('table-atmosphere').value.trim();
    if (atmosphere !== '') {
      words.push('--atmosphere', atmosphere);
    }
    if (document.getElementById('table-decimal-comma').checked) {
      words.push('--decimal-comma');
    }
    return words;
  }

  // Copies the words into the program's memory as a command line's argv.
  function command_line(program, words) {
    const pointers = program._malloc(4 * (words.length + 1));
    const texts = words.map((word) => {
      const bytes = encoder.encode(word + '\0');
      const at = program._malloc(bytes.length);
      program.HEAPU8.set(bytes, at);
      return at;
    });
    const view = new Uint32Array(program.HEAPU8.buffer, pointers, words.length + 1);
    texts.forEach((at, i) => { view[i] = at; });
    view[words.length] = 0;
    return {argc: words.length, argv: pointers, free: () => texts.concat([pointers]).forEach(program._free)};
  }

  // The time is counted from started: the moment the file was chosen, so a
  // file's reading is counted too.
  async function run_table(started = performance.now()) {
    const program = await helper();
    const status_line = document.getElementById('table-status');
    const words = table_arguments();
    helper_sink.output = [];
    helper_sink.messages = [];
    const name_bytes = encoder.encode(table.name + '\0');
    const name = program._malloc(name_bytes.length);
    program.HEAPU8.set(name_bytes, name);
    const line = command_line(program, words);
    const refused = program._web_table_start(line.argc, line.argv, name);
    line.free();
    if (refused !== 0) {
      program._free(name);
      show_table_refusal(words, refused);
      return;
    }
    const piece_size = 1 << 16;
    const piece = program._malloc(piece_size);
    for (let at = 0; at < table.bytes.length; at += piece_size) {
      const part = table.bytes.subarray(at, at + piece_size);
      program.HEAPU8.set(part, piece);
      program._web_table_feed(piece, part.length);
    }
    const exit_status = program._web_table_finish();
    const seconds = (performance.now() - started) / 1000;
    program._free(piece);
    program._free(name);
    show_table_messages();

    const output = new Blob(helper_sink.output, {type: 'text/csv'});
    const text = await output.text();
    const lines = text.split('\r\n');
    const row_count = Math.max(0, lines.length - 2);  // the header, and the empty piece after the last CR LF
    document.getElementById('table-rows').textContent = lines.slice(0, rows_shown + 1).join('\n') +
      (row_count > rows_shown ? `\n... ${row_count - rows_shown} more rows in the download` : '');
    const link = document.getElementById('table-download');
    if (link.href) {
      URL.revokeObjectURL(link.href);
    }
    link.href = URL.createObjectURL(output);
    link.download = download_name(table.name);
    link.textContent = `Download ${link.download}`;
    link.hidden = false;
    status_line.dataset.command = words.join(' ');
    status_line.dataset.rows = String(row_count);
    status_line.dataset.seconds = String(seconds);
    status_line.dataset.exitStatus = String(exit_status);
    status_line.textContent = `${table.name === '-' ? 'The pasted rows' : table.name}: ${row_count} rows in ` +
      `${seconds.toFixed(3)} s` + (exit_status === 0 ? '.' : exit_status === 1 ?
        '; some lines could not be read (exit status 1).' : `; the table was refused (exit status ${exit_status}).`);
  }

  function show_table_messages() {
    const messages = document.getElementById('table-messages');
    messages.textContent = helper_sink.messages.join('\n');
    messages.hidden = helper_sink.messages.length === 0;
  }

  // Options veldran would refuse: its message, and no table.
  function show_table_refusal(words, exit_status) {
    show_table_messages();
    document.getElementById('table-rows').textContent = '';
    document.getElementById('table-download').hidden = true;
    const status_line = document.getElementById('table-status');
    status_line.dataset.command = words.join(' ');
    status_line.dataset.rows = '';
    status_line.dataset.exitStatus = String(exit_status);
    status_line.textContent = `${words.slice(1).join(' ')}: refused (exit status ${exit_status}).`;
  }

  function take_table(name, bytes, started) {
    table.name = name;
    table.bytes = bytes;
    run_table(started);
  }

  function take_file(file) {
    if (file) {
      const started = performance.now();
      file.arrayBuffer().then((buffer) => take_table(file.name, new Uint8Array(buffer), started));
    }
  }

  document.getElementById('table-file').addEventListener('change', (event) => take_file(event.target.files[0]));
  document.getElementById('table-run').addEventListener('click', () => {
    take_table('-', encoder.encode(document.getElementById('table-paste').value));
  });
  for (const id of ['table-dak', 'table-temperature-unit', 'table-pressure-unit', 'table-atmosphere',
                    'table-decimal-comma']) {
    document.getElementById(id).addEventListener('change', () => {
      if (table.bytes !== null) {
        run_table();
      }
    });
  }
  const drop_zone = document.getElementById('drop-zone');
  drop_zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop_zone.classList.add('dragging');
  });
  drop_zone.addEventListener('dragleave', () => drop_zone.classList.remove('dragging'));
  drop_zone.addEventListener('drop', (event) => {
    event.preventDefault();
    drop_zone.classList.remove('dragging');
    take_file(event.dataTransfer.files[0]);
  });

  // For tests and the curious: the terminal whose buffer holds the screen.
  window.veldran_page = {terminal, opened_to_logo_ms: () => opened_to_logo_ms};
  start_dialogue();
  // The second instance is made once the first screen is up, so it is ready
  // for the first table or chart without delaying the logo.
  setTimeout(helper, 0);
})();
