// The page around the program: the dialogue in an 80x25 terminal, the chart
// of each case, and table mode over a file or rows the user hands over. Each
// run of the dialogue is a fresh instance of the program with keys of its
// own; the chart's curves use one more instance, and tables run in a worker
// (table_worker.js), so the page stays live while a long table is computed;
// a second worker (table_points.js) bins the table's rows for the chart.
'use strict';

(function () {
  const encoder = new TextEncoder();

  // ---- The keys typed into the terminal, as bytes the program reads ----

  // Each run of the dialogue has its own: a run that has ended (Ctrl-C, or
  // a restart) is closed, and whatever it left pending (a read, the timer
  // of an Escape) can no longer take a key or wake anything but itself.
  class KeyBytes {
    constructor() {
      this.bytes = [];
      this.waiter = null;
      this.timer = null;
      this.closed = false;
    }

    // A closed run reads nothing ever again: its instance stays parked
    // where it waits until the page lets it go.
    close() {
      this.closed = true;
      this.bytes = [];
      this.waiter = null;
      if (this.timer !== null) {
        clearTimeout(this.timer);
        this.timer = null;
      }
    }

    push(text) {
      if (this.closed) {
        return;
      }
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
      if (this.closed) {
        return new Promise(() => {});
      }
      if (this.bytes.length > 0 || timeout_ms === 0) {
        return Promise.resolve(this.take(room));
      }
      return new Promise((resolve) => {
        this.waiter = () => {
          this.waiter = null;
          if (this.timer !== null) {
            clearTimeout(this.timer);
            this.timer = null;
          }
          resolve(this.take(room));
        };
        if (timeout_ms > 0) {
          this.timer = setTimeout(() => {
            this.timer = null;
            this.waiter = null;
            if (!this.closed) {
              resolve(new Uint8Array(0));
            }
          }, timeout_ms);
        }
      });
    }
  }

  let keys = new KeyBytes();
  const terminal = new Terminal({
    cols: 80,
    rows: 25,
    convertEol: true,
    scrollback: 0,
    cursorBlink: true,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    // Narrow windows get a smaller face, so the terminal and the chart fit
    // side by side from 1024 px.
    fontSize: window.innerWidth < 1300 ? 13 : 15,
    theme: {background: '#000000', foreground: '#c0c0c0'},
  });
  terminal.open(document.getElementById('terminal'));

  // ---- The chart: the current case, as the program hands over its figures ----

  let helper_promise = null;

  // The instance for the chart's curves and the fit's band edges, made when
  // first needed.
  function helper() {
    if (helper_promise === null) {
      helper_promise = create_veldran({noInitialRun: true, print: () => {}, printErr: () => {}})
        .then((program) => {
          const bounds = (pressure) => {
            const found = [];
            for (let i = 0; Number.isFinite(program._web_fit_bound(pressure, i)); ++i) {
              found.push(program._web_fit_bound(pressure, i));
            }
            return found;
          };
          program.fit_bounds = {pressure: bounds(1), temperature: bounds(0)};
          return program;
        });
    }
    return helper_promise;
  }

  // The case drawn, and the table's points drawn beside it.
  const chart_state = {view: null, table_points: null};

  function redraw_chart() {
    helper().then((program) => {
      const view = Object.assign({pr: NaN, tr: NaN, z: NaN, pr_text: '', tr_text: '', z_text: ''},
                                 chart_state.view || {});
      const note = draw_z_chart(document.getElementById('chart'), Object.assign(view, {
        fit_z: (tr, pr) => program._web_fit_z(tr, pr),
        dak_z: (tr, pr) => program._web_dak_z(tr, pr),
        hy_z: (tr, pr) => program._web_hy_z(tr, pr),
        bounds: program.fit_bounds,
        dak_tr: [program._web_dak_tr_bound(0), program._web_dak_tr_bound(1)],
        table_points: chart_state.table_points,
      }));
      document.getElementById('chart-note').textContent = note;
    });
  }

  // Called by the dialogue's instance with each case it reports: its row's
  // columns, each with its name, its value (null where it has none) and its
  // text as table mode writes it.
  function show_case(columns) {
    const column = (name) => columns.find((each) => each.name === name) || {value: null, text: ''};
    const [pr, tr, z] = ['reduced_pressure', 'reduced_temperature', 'z_factor'].map(column);
    chart_state.view = {pr: pr.value ?? NaN, tr: tr.value ?? NaN, z: z.value ?? NaN, pr_text: pr.text,
                        tr_text: tr.text, z_text: z.value === null ? 'none' : z.text, columns};
    redraw_chart();
    show_case_figures(columns);
  }

  // Every figure of the case's row that the terminal's report does not
  // show, under the label the program gives it ("DAK's Z") and keyed by
  // the name table mode gives its column: the references' Z and the
  // properties, as the program computed and wrote them.
  function show_case_figures(columns) {
    const reported = ['reduced_pressure', 'reduced_temperature', 'z_factor', 'supercompressibility'];
    const rows = columns.filter((column) => !reported.includes(column.name) && !column.name.startsWith('p_over_z'))
      .map((column) => {
        const row = document.createElement('tr');
        row.dataset.column = column.name;
        const name = document.createElement('td');
        name.textContent = column.label;
        const value = document.createElement('td');
        // A column of words (the properties' Z, "dak") has text and no value.
        value.textContent = column.value === null && column.text === '' ? 'none' : column.text;
        row.append(name, value);
        return row;
      });
    const table = element('case-figures');
    table.tBodies[0].replaceChildren(...rows);
    table.hidden = rows.length === 0;
  }

  // ---- The dialogue ----

  // How long the page took from its opening to the logo on the screen.
  let opened_to_logo_ms = null;
  function note_first_screen() {
    if (opened_to_logo_ms === null) {
      opened_to_logo_ms = performance.now();
      // The table's workers start once the logo is up, so the first table
      // does not wait for them and the logo does not wait either.
      setTimeout(() => {
        table_worker().postMessage({kind: 'start'});
        table_points_worker();
      }, 0);
    }
  }

  let run_number = 0;
  let running = false;

  // What the program wrote on standard error since the page last handed it
  // its choices: a refusal of them, shown as the program wrote it.
  let dialogue_errors = [];

  function show_dialogue_messages(lines) {
    const list = document.getElementById('dialogue-messages');
    list.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    list.hidden = lines.length === 0;
  }

  function show_end(text) {
    running = false;
    keys.close();
    document.getElementById('ended-text').textContent = text;
    document.getElementById('ended').hidden = false;
  }

  // The choices under the terminal as the dialogue's options: with none,
  // the calculator exactly as it always was.
  function dialogue_arguments() {
    const words = ['veldran'];
    const temperature = document.getElementById('dialogue-temperature-unit').value;
    if (temperature !== '') {
      words.push('--temperature-unit', temperature);
    }
    const pressure = document.getElementById('dialogue-pressure-unit').value;
    if (pressure !== '') {
      words.push('--pressure-unit', pressure);
    }
    const composition = document.getElementById('dialogue-composition').value.trim();
    const references = [];
    if (document.getElementById('dialogue-references').checked) {
      references.push('dak', 'hy');
    }
    // The methods of a gas analysis only with one: without it they have no Z.
    if (composition !== '' && document.getElementById('dialogue-analysis-references').checked) {
      references.push('aga8', 'gerg');
    }
    if (references.length > 0) {
      words.push('--reference', references.join(','));
    }
    if (document.getElementById('dialogue-properties').checked) {
      words.push('--properties');
    }
    if (document.getElementById('dialogue-pseudo-pressure').checked) {
      words.push('--pseudo-pressure');
    }
    const pseudo_critical = document.getElementById('dialogue-pseudo-critical').value;
    if (pseudo_critical !== '') {
      words.push('--pseudo-critical', pseudo_critical);
    }
    const n2 = document.getElementById('dialogue-n2').value.trim();
    if (n2 !== '') {
      words.push('--n2', n2);
    }
    if (composition !== '') {
      words.push('--composition', composition);
    }
    // Read when a run starts; a run under way has shown its pages already.
    if (document.getElementById('dialogue-skip-opening').checked) {
      words.push('--skip-opening');
    }
    return words;
  }

  // The words as a command line's argv in the program's memory, for the
  // life of the instance.
  function argument_vector(program, words) {
    const texts = words.map((word) => {
      const bytes = encoder.encode(word + '\0');
      const at = program._malloc(bytes.length);
      program.HEAPU8.set(bytes, at);
      return at;
    });
    const pointers = program._malloc(4 * (words.length + 1));
    // The view only after every allocation, which may grow the memory.
    const view = new Uint32Array(program.HEAPU8.buffer, pointers, words.length + 1);
    texts.forEach((at, i) => { view[i] = at; });
    view[words.length] = 0;
    return {argc: words.length, argv: pointers};
  }

  function start_dialogue() {
    const run = ++run_number;
    running = true;
    keys.close();
    keys = new KeyBytes();
    const run_keys = keys;
    document.getElementById('ended').hidden = true;
    terminal.reset();
    terminal.focus();
    const page = {
      read: (room, timeout_ms) => run_keys.read(room, timeout_ms),
      write: (bytes) => {
        if (run === run_number) {
          terminal.write(bytes, note_first_screen);
        }
      },
      show_case: (figures) => {
        if (run === run_number) {
          show_case(figures);
        }
      },
      // Asked by the program before each case page: a choice made while the
      // dialogue runs applies from the next case, the dialogue kept.
      dialogue_words: () => {
        if (run === run_number) {
          dialogue_errors = [];
          show_dialogue_messages([]);
        }
        return dialogue_arguments();
      },
      choices_refused: () => {
        if (run === run_number) {
          show_dialogue_messages(dialogue_errors);
        }
      },
    };
    const words = dialogue_arguments();
    dialogue_errors = [];
    show_dialogue_messages([]);
    const take_error = (line) => {
      if (run === run_number) {
        dialogue_errors.push(line);
      }
    };
    create_veldran({noInitialRun: true, veldran_page: page, print: () => {}, printErr: take_error})
      .then((program) => {
        const line = argument_vector(program, words);
        return program.ccall('web_start_dialogue', 'number', ['number', 'number'], [line.argc, line.argv],
                             {async: true});
      })
      .then((status) => status, (error) => {
        if (error && error.name === 'ExitStatus') {
          return error.status;
        }
        throw error;
      })
      .then((status) => {
        if (run === run_number) {
          show_end(status === 0 ? 'veldran has ended.' : `veldran has ended with status ${status}.`);
          show_dialogue_messages(dialogue_errors);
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
  // A new choice under the terminal does not start the dialogue again: the
  // program asks for the choices before each case page (dialogue_words).

  // ---- The table of cases ----

  const element = (id) => document.getElementById(id);
  // The one source of the next table: a chosen (or dropped) file, else the
  // pasted rows.
  const source = {file: null};

  function download_name(name) {
    const base = name === '-' ? 'pasted' : name.replace(/\.[^.]*$/, '');
    return `${base}-veldran.csv`;
  }

  function gauge_unit_chosen() {
    return ['psig', 'barg'].includes(element('table-pressure-unit').value);
  }

  // The panel's choices as the options of veldran --table. An atmosphere is
  // only for a gauge unit, so the field is offered only then.
  function table_arguments() {
    const words = ['veldran', '--table'];
    const composition = element('table-composition').value.trim();
    const references = [['table-dak', 'dak'], ['table-hy', 'hy'], ['table-aga8', 'aga8'], ['table-gerg', 'gerg']]
      .filter(([id]) => element(id).checked).map(([, name]) => name);
    if (references.length > 0) {
      words.push('--reference', references.join(','));
    }
    const temperature = element('table-temperature-unit').value;
    if (temperature !== '') {
      words.push('--temperature-unit', temperature);
    }
    const pressure = element('table-pressure-unit').value;
    if (pressure !== '') {
      words.push('--pressure-unit', pressure);
    }
    const atmosphere = element('table-atmosphere').value.trim();
    if (atmosphere !== '' && gauge_unit_chosen()) {
      words.push('--atmosphere', atmosphere);
    }
    if (element('table-decimal-comma').checked) {
      words.push('--decimal-comma');
    }
    const pseudo_critical = element('table-pseudo-critical').value;
    if (pseudo_critical !== '') {
      words.push('--pseudo-critical', pseudo_critical);
    }
    for (const gas of ['h2s', 'co2', 'n2']) {
      const fraction = element(`table-${gas}`).value.trim();
      if (fraction !== '') {
        words.push(`--${gas}`, fraction);
      }
    }
    if (composition !== '') {
      words.push('--composition', composition);
    }
    if (element('table-properties').checked) {
      words.push('--properties');
    }
    if (element('table-pseudo-pressure').checked) {
      words.push('--pseudo-pressure');
    }
    const z_from = element('table-z-from').value;
    if (z_from !== '' && z_from_taken()) {
      words.push('--z-from', z_from);
    }
    return words;
  }

  function show_atmosphere_field() {
    element('table-atmosphere').disabled = !gauge_unit_chosen();
    element('table-atmosphere-label').classList.toggle('unused', !gauge_unit_chosen());
  }

  // The Z the properties and the pseudo-pressure come from is a choice
  // only with one of them.
  function z_from_taken() {
    return element('table-properties').checked || element('table-pseudo-pressure').checked;
  }

  function show_z_from_field() {
    element('table-z-from').disabled = !z_from_taken();
    element('table-z-from-label').classList.toggle('unused', !z_from_taken());
  }

  // The program's messages in the panel's own words: a line of the input is
  // "Line N", and each option is named by the choice in the panel that set it.
  const unit_labels = {F: 'deg F', C: 'deg C', K: 'K', R: 'deg R', psia: 'psia', psig: 'psig', bara: 'bar(a)',
                       barg: 'bar(g)', kPa: 'kPa', MPa: 'MPa'};
  function in_page_words(line, name) {
    let text = line.replace(/^veldran: /, '');
    const shown = name === '-' ? '-' : name;
    if (text.startsWith(`${shown}:`)) {
      text = text.replace(/^[^:]*:(\d+): /, (whole, number) => `Line ${number}: `);
    }
    text = text.replace(/^cannot read (.*?): /, (whole, file) => `${file} could not be read: `);
    text = text.replace(/--temperature-unit is (\w+)/, (whole, unit) =>
      `the Temperature chosen is ${unit_labels[unit] || unit}`);
    text = text.replace(/--pressure-unit is (\w+)/, (whole, unit) =>
      `the Pressure chosen is ${unit_labels[unit] || unit}`);
    text = text.replace(/^--atmosphere takes a positive number, not (.*)$/,
                        'the Atmosphere must be a positive number, in the pressure unit chosen; it is $1');
    text = text.replace(/^--(h2s|co2) takes (.*), not (.*)$/, (whole, gas, what, given) =>
      `the ${gas.toUpperCase()} must be ${what}; it is ${given}`);
    text = text.replace(/give --decimal-comma/g, 'tick Decimal commas');
    text = text.replace(/give --(temperature|pressure)-unit/g, (whole, quantity) =>
      `choose its unit under ${quantity === 'temperature' ? 'Temperature' : 'Pressure'}`);
    // Any option still named is named by the panel's choice that sets it.
    const choices = [['--temperature-unit', 'the Temperature choice'], ['--pressure-unit', 'the Pressure choice'],
                     ['--atmosphere', 'the Atmosphere'], ['--decimal-comma', 'Decimal commas'],
                     ['--reference', 'the reference columns'], ['--pseudo-critical', 'the Pseudo-criticals choice'],
                     ['--h2s', 'the H2S'], ['--co2', 'the CO2'], ['--properties', 'Properties'],
                     ['--z-from', 'the choice of the properties\' Z']];
    for (const [option, choice] of choices) {
      text = text.split(option).join(choice);
    }
    return text;
  }

  function shown_messages(lines, name) {
    return lines.filter((line) => !line.startsWith('Try \'veldran --help\'')).map((line) => in_page_words(line, name));
  }

  // ---- The worker that runs the tables ----

  let worker = null;
  let table = null;  // the run under way or last finished

  function worker_script() {
    const text = (name) => document.querySelector(`script[data-source="${name}"]`).textContent;
    return new Blob([text('veldran.js'), '\n', text('csv_fields.js'), '\n', text('table_worker.js')],
                    {type: 'text/javascript'});
  }

  // The chart's points are binned in a worker of their own, beside the
  // table's, from the output the table's worker hands it.
  let points_worker = null;

  function table_points_worker() {
    if (points_worker === null) {
      const text = (name) => document.querySelector(`script[data-source="${name}"]`).textContent;
      const url = URL.createObjectURL(new Blob([text('csv_fields.js'), '\n', text('table_points.js')],
                                               {type: 'text/javascript'}));
      points_worker = new Worker(url);
      URL.revokeObjectURL(url);
      points_worker.onmessage = (event) => {
        if (table !== null && event.data.id === table.id) {
          chart_state.table_points = event.data.points;
          redraw_chart();
        }
      };
    }
    return points_worker;
  }

  // Whether the table's worker has its program made (for make bench, which
  // chooses a file only then, as no person can sooner).
  let table_program_ready = false;

  function table_worker() {
    if (worker === null) {
      table_program_ready = false;
      const url = URL.createObjectURL(worker_script());
      worker = new Worker(url);
      URL.revokeObjectURL(url);
      worker.onmessage = (event) => {
        if (event.data.kind === 'ready') {
          table_program_ready = true;
        } else {
          take_worker_message(event.data);
        }
      };
      worker.onerror = (event) => {
        event.preventDefault();
        worker.terminate();
        worker = null;
        table_failed(`the browser stopped the table's worker (${event.message || 'its memory ran out'})`);
      };
    }
    return worker;
  }

  let table_count = 0;

  async function start_table() {
    const bounds = (await helper()).fit_bounds.temperature;
    const name = source.file !== null ? source.file.name : '-';
    const pasted = source.file !== null ? null : encoder.encode(element('table-paste').value);
    if (table !== null && table.state === 'running') {
      // A new table replaces the one under way.
      worker.terminate();
      worker = null;
    }
    const words = table_arguments();
    table = {id: ++table_count, name, words, state: 'running', started: performance.now(), blobs: [], rows: 0,
             read: 0, size: source.file !== null ? source.file.size : pasted.length, grid: new GridRows()};
    show_running();
    const decimal_comma = element('table-decimal-comma').checked;
    const channel = new MessageChannel();
    table_points_worker().postMessage({kind: 'start', id: table.id, port: channel.port2, decimal_comma, bounds},
                                      [channel.port2]);
    table_worker().postMessage({kind: 'run', words, file: source.file, pasted, decimal_comma,
                                points: channel.port1}, [channel.port1]);
  }

  function take_worker_message(message) {
    if (table === null || table.state !== 'running') {
      return;
    }
    if (message.kind === 'progress') {
      table.read = message.read;
      table.rows = message.rows;
      show_progress();
    } else if (message.kind === 'output') {
      table.blobs.push(message.blob);
      if (message.bytes) {
        message.bytes.forEach((piece) => table.grid.take(piece));
      } else {
        table.grid.complete = false;
      }
      table.grid.show();
    } else if (message.kind === 'done') {
      table_done(message);
    } else if (message.kind === 'failed') {
      table.rows = message.rows;
      table_failed(message.reason, message.messages);
    }
  }

  // ---- What the panel shows ----

  function set_status(text, data) {
    const status_line = element('table-status');
    status_line.textContent = text;
    for (const key of Object.keys(data)) {
      status_line.dataset[key] = String(data[key]);
    }
  }

  function show_messages(lines) {
    const list = element('table-messages');
    list.replaceChildren(...shown_messages(lines, table.name).map((text) => {
      const item = document.createElement('li');
      item.textContent = text;
      return item;
    }));
    list.dataset.program = lines.join('\n');
    list.hidden = lines.length === 0;
  }

  function source_title() {
    return table.name === '-' ? 'The pasted rows' : table.name;
  }

  // "The pasted rows were", "wells.csv was".
  function source_title_was() {
    return `${source_title()} ${table.name === '-' ? 'were' : 'was'}`;
  }

  function show_running() {
    element('table-download').hidden = true;
    element('table-messages').hidden = true;
    element('table-grid-note').hidden = true;
    set_status(`${source_title()}: computing...`, {state: 'running', rows: '', exitStatus: '',
                                                   command: table.words.join(' '), progressShown: false});
    element('table-progress').value = 0;
    element('table-progress-text').textContent = '';
    element('table-progress-line').hidden = false;
    table.grid.show();
  }

  function show_progress() {
    const part = table.size > 0 ? table.read / table.size : 1;
    element('table-progress').value = part;
    element('table-progress-text').textContent = `${table.rows} rows, ${(100 * part).toFixed(0)}%`;
    element('table-status').dataset.progressShown = 'true';
  }

  function offer_download(text) {
    const output = new Blob(table.blobs, {type: 'text/csv'});
    const link = element('table-download');
    if (link.href) {
      // Not at once: a download of it may still be starting.
      const old = link.href;
      setTimeout(() => URL.revokeObjectURL(old), 60000);
    }
    link.href = URL.createObjectURL(output);
    link.download = download_name(table.name);
    link.textContent = text.replace('{name}', link.download);
    link.hidden = false;
    return output;
  }

  function table_done(message) {
    table.state = 'done';
    table.rows = message.rows;
    const seconds = (performance.now() - table.started) / 1000;
    element('table-progress-line').hidden = true;
    show_messages(message.messages);
    table.grid.show();
    const refused = message.status === 2;
    // Where the time went, for make bench: the program's run and the whole,
    // from the choice of the file.
    const data = {state: 'done', rows: message.rows, seconds, exitStatus: message.status,
                  computeMs: message.compute_ms.toFixed(1)};
    if (refused) {
      set_status(`${source_title_was()} not computed: see below.`, data);
      return;
    }
    if (message.read_error !== null) {
      // The browser could not read the file to its end (it changed, or
      // went away): the rows before that point are all there is.
      offer_download(`Download the ${message.rows} rows computed before the read failed`);
      const part = message.size > 0 ? ` (${(100 * message.read / message.size).toFixed(0)}% of the file)` : '';
      set_status(`${source_title()}: ${message.rows} rows computed, then the file could not be read${part}: ` +
                 `${message.read_error}.`, data);
      return;
    }
    offer_download('Download {name}');
    const outcome = message.status === 0 ? '.' : '; some lines could not be read, and are named below.';
    set_status(`${source_title()}: ${message.rows} rows in ${seconds.toFixed(3)} s${outcome}`, data);
  }

  // A table that stopped part of the way: what it had computed is said and
  // offered, and never passed off as the whole.
  function table_failed(reason, messages = []) {
    table.state = 'failed';
    element('table-progress-line').hidden = true;
    show_messages(messages);
    table.grid.show();
    const part = table.size > 0 ? ` (${(100 * table.read / table.size).toFixed(0)}% of the input read)` : '';
    let text = `${source_title()}: the table stopped after ${table.rows} rows${part}: ${reason}.`;
    if (table.blobs.length > 0) {
      offer_download(`Download the ${table.rows} rows computed before it stopped`);
    } else {
      text += ' No rows were kept.';
    }
    set_status(text, {state: 'failed', rows: table.rows, exitStatus: ''});
  }

  // ---- The grid: the output's rows, drawn only where they are seen ----

  const row_height = 22;

  class GridRows {
    constructor() {
      this.bytes = new Uint8Array(1 << 16);
      this.length = 0;
      this.starts = new Uint32Array(1024);  // where each line begins; the last is not yet ended
      this.starts[0] = 0;
      this.lines = 1;
      this.complete = true;  // false once the output outgrew what the grid keeps
      this.decoder = new TextDecoder();
      this.columns = null;
    }

    take(piece) {
      if (this.length + piece.length > this.bytes.length) {
        const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.length + piece.length));
        grown.set(this.bytes.subarray(0, this.length));
        this.bytes = grown;
      }
      this.bytes.set(piece, this.length);
      for (let at = piece.indexOf(10); at >= 0; at = piece.indexOf(10, at + 1)) {
        this.add_start(this.length + at + 1);
      }
      this.length += piece.length;
    }

    add_start(offset) {
      if (this.lines === this.starts.length) {
        const grown = new Uint32Array(this.starts.length * 2);
        grown.set(this.starts);
        this.starts = grown;
      }
      this.starts[this.lines++] = offset;
    }

    // Whole lines: each start but the last has its line's end after it.
    whole_lines() {
      return Math.max(0, this.lines - 1);
    }

    line(index) {
      const from = this.starts[index];
      let to = this.starts[index + 1] - 1;
      if (to > from && this.bytes[to - 1] === 13) {
        --to;
      }
      return this.decoder.decode(this.bytes.subarray(from, to));
    }

    separator() {
      return table.words.includes('--decimal-comma') ? ';' : ',';
    }

    // The grid's columns: each as wide as its name and the first rows need,
    // but a column empty in all of those rows (most often the note) only
    // as wide as a narrow mark, its name in the header's tooltip, so that
    // it pushes no figure out of sight.
    settle_columns() {
      if (this.columns !== null || this.whole_lines() === 0) {
        return;
      }
      const names = split_fields(this.line(0), this.separator());
      const widths = names.map(() => 0);
      for (let i = 1; i < Math.min(this.whole_lines(), 200); ++i) {
        split_fields(this.line(i), this.separator()).forEach((field, column) => {
          widths[column] = Math.max(widths[column] || 0, field.length);
        });
      }
      const empty_width = 2;
      this.columns = names.map((name, i) => ({
        name, empty: widths[i] === 0,
        width: widths[i] === 0 ? empty_width : Math.min(Math.max(widths[i], name.length, 4), 60),
      }));
      const template = this.columns.map((column) => `${column.width + 2}ch`).join(' ');
      const grid = element('table-grid');
      grid.style.setProperty('--columns', template);
      const total = this.columns.reduce((sum, column) => sum + column.width + 2, 0);
      grid.style.setProperty('--row-width', `${total}ch`);
      const header = element('table-grid-header');
      header.replaceChildren(...this.columns.map((column) => {
        const name = cell(column.name);
        name.title = column.name;
        name.classList.toggle('empty-column', column.empty);
        return name;
      }));
      grid.dataset.emptyColumns = this.columns.filter((column) => column.empty).map((column) => column.name).join(',');
    }

    show() {
      const grid = element('table-grid');
      const rows = this.whole_lines() - 1;  // the first line is the header
      if (rows < 0) {
        grid.hidden = true;
        return;
      }
      this.settle_columns();
      grid.hidden = false;
      element('table-grid-space').style.height = `${rows * row_height}px`;
      grid.dataset.rows = String(rows);
      this.draw();
      const note = element('table-grid-note');
      note.hidden = this.complete;
      note.textContent = this.complete ? '' :
        `The grid holds the first ${rows} rows; the download holds every row.`;
    }

    draw() {
      const body = element('table-grid-body');
      const rows = this.whole_lines() - 1;
      const first = Math.max(0, Math.floor(body.scrollTop / row_height) - 5);
      const last = Math.min(rows, Math.ceil((body.scrollTop + body.clientHeight) / row_height) + 5);
      const drawn = [];
      for (let row = first; row < last; ++row) {
        const line = document.createElement('div');
        line.className = 'grid-row';
        line.style.top = `${row * row_height}px`;
        line.dataset.row = String(row + 1);
        line.append(...split_fields(this.line(row + 1), this.separator()).map((field) => cell(field)));
        drawn.push(line);
      }
      element('table-grid-space').replaceChildren(...drawn);
    }
  }

  function cell(text) {
    const span = document.createElement('span');
    span.textContent = text;
    if (text.length > 12) {
      span.title = text;
    }
    return span;
  }

  element('table-grid-body').addEventListener('scroll', () => {
    const body = element('table-grid-body');
    element('table-grid-header').style.transform = `translateX(${-body.scrollLeft}px)`;
    if (table !== null) {
      table.grid.draw();
    }
  });

  // ---- The source ----

  function choose_file(file) {
    if (!file) {
      return;
    }
    source.file = file;
    element('table-file-name').textContent = `${file.name} (${file.size} bytes)`;
    element('table-file-chosen').hidden = false;
    element('table-paste-area').hidden = true;
    start_table();
  }

  function paste_instead() {
    source.file = null;
    element('table-file').value = '';
    element('table-file-chosen').hidden = true;
    element('table-paste-area').hidden = false;
    element('table-paste').focus();
  }

  element('table-file').addEventListener('change', (event) => choose_file(event.target.files[0]));
  element('table-file-clear').addEventListener('click', paste_instead);
  element('table-run').addEventListener('click', start_table);
  element('table-pressure-unit').addEventListener('change', show_atmosphere_field);
  element('table-properties').addEventListener('change', show_z_from_field);
  element('table-pseudo-pressure').addEventListener('change', show_z_from_field);
  for (const id of ['table-dak', 'table-hy', 'table-temperature-unit', 'table-pressure-unit', 'table-atmosphere',
                    'table-decimal-comma', 'table-pseudo-critical', 'table-h2s', 'table-co2', 'table-n2',
                    'table-composition', 'table-aga8', 'table-gerg', 'table-properties', 'table-pseudo-pressure',
                    'table-z-from']) {
    element(id).addEventListener('change', () => {
      if (table !== null) {
        start_table();
      }
    });
  }
  const drop_zone = element('drop-zone');
  drop_zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop_zone.classList.add('dragging');
  });
  drop_zone.addEventListener('dragleave', () => drop_zone.classList.remove('dragging'));
  drop_zone.addEventListener('drop', (event) => {
    event.preventDefault();
    drop_zone.classList.remove('dragging');
    choose_file(event.dataTransfer.files[0]);
  });
  show_atmosphere_field();
  show_z_from_field();

  // AGA8 DETAIL and GERG-2008 under the terminal only with a gas analysis.
  function show_analysis_references_field() {
    const analysis = element('dialogue-composition').value.trim() !== '';
    element('dialogue-analysis-references').disabled = !analysis;
    element('dialogue-analysis-references-label').classList.toggle('unused', !analysis);
  }
  element('dialogue-composition').addEventListener('input', show_analysis_references_field);
  show_analysis_references_field();

  // The components' names as the program reads them, asked of it.
  helper().then((program) => {
    const items = [];
    for (let component = 0; program._web_component_name(component, 0) !== 0; ++component) {
      const names = [];
      for (let index = 0, at; (at = program._web_component_name(component, index)) !== 0; ++index) {
        const end = program.HEAPU8.indexOf(0, at);
        names.push(new TextDecoder().decode(program.HEAPU8.subarray(at, end)));
      }
      const item = document.createElement('li');
      item.textContent = names.length > 1 ? `${names[0]} (${names.slice(1).join(', ')})` : names[0];
      item.dataset.names = names.join(',');
      items.push(item);
    }
    element('dialogue-component-names').replaceChildren(...items);
  });

  // For tests and the curious: the terminal whose buffer holds the screen.
  window.veldran_page = {terminal, opened_to_logo_ms: () => opened_to_logo_ms,
                         table_program_ready: () => table_program_ready};
  start_dialogue();
  // The chart's instance is made once the first screen is up, so it is
  // ready for the first case without delaying the logo.
  setTimeout(helper, 0);
})();
