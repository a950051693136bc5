"use strict";
// The screen as a reader takes it in, built from what the program says the
// screen means: on the game screen a list of clues, a 5 x 5 grid and named
// fields; elsewhere the screen's lines. The same elements are the large view
// a phone shows in place of the PC screen. What changed since the reader last
// heard the screen is told by meaning: the clue of the word chosen, the letter
// typed, the word entered, where a check found faults.
var RoosterReading = (function () {
  const layer = document.getElementById("text");
  const palette = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500",
                   "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF",
                   "#FFFF55", "#FFFFFF"];
  const kAnyKey = "Druk op een toets";
  let current = null;     // the reading last shown
  let heardBoard = null;  // the game screen as the reader last heard it
  let heardLines = [];    // another screen's lines as last heard

  const letter = (text) => text || "leeg";
  const direction = (clue) => (clue.across ? "horizontaal" : "verticaal");
  const place = (i) => "rij " + (Math.floor(i / 5) + 1) + ", kolom " + (i % 5 + 1);
  const word = (board, clue) => clue.cells.map((i) => letter(board.cells[i].letter)).join(", ");
  const clueItem = (board, clue) =>
    clue.number + " " + direction(clue) + ", 5 letters: " + clue.clue + ". " + word(board, clue);
  const cellName = (cell, i) => place(i) + ": " +
      (cell.block ? "zwart vak" : letter(cell.letter)) + (cell.marked ? ", fout" : "");
  const entryLine = (board) => "Invoer " + board.clues[board.entrySlot - 1].number + " " +
      direction(board.clues[board.entrySlot - 1]) + ": " + board.entry.map(letter).join(", ");

  function paint(element, attribute) {
    element.style.color = palette[attribute & 15];
    element.style.backgroundColor = palette[(attribute >> 4) & 7];
    element.classList.toggle("blink", (attribute & 0x80) !== 0);
  }

  function make(tag, text, attributes) {
    const element = document.createElement(tag);
    if (text !== undefined) element.textContent = text;
    for (const name in attributes || {}) element.setAttribute(name, attributes[name]);
    return element;
  }

  function field(name, lines, attribute) {
    const group = make("div", undefined, { role: "group", "aria-label": name, class: "field" });
    for (const line of lines) group.appendChild(make("p", line));
    paint(group, attribute);
    return group;
  }

  function showBoard(board) {
    const clues = make("ol", undefined, { "aria-label": "Omschrijvingen", class: "clues" });
    // Read in full; seen short, as the letters stand in the grid beside it.
    for (const clue of board.clues) {
      const item = make("li");
      item.append(make("span", clueItem(board, clue), { class: "reader" }),
                  make("span", clue.number + (clue.across ? " \u2192 " : " \u2193 ") + clue.clue,
                       { "aria-hidden": "true" }));
      clues.appendChild(item);
    }
    paint(clues, board.clueAttribute);
    const grid = make("table", undefined, { role: "grid", "aria-label": "Rooster",
                                            class: "grid" });
    for (let row = 0; row < 5; row++) {
      const line = make("tr");
      for (let column = 0; column < 5; column++) {
        const i = row * 5 + column;
        const cell = board.cells[i];
        // An empty cell a check marked shows the mark the screen shows.
        const shown = cell.block ? "" : cell.letter || (cell.marked ? "\u2584" : "");
        const element = make("td", shown, { role: "gridcell", "aria-label": cellName(cell, i),
                                             class: cell.block ? "block" : "cell" });
        paint(element, cell.block ? 0 : cell.attribute);
        line.appendChild(element);
      }
      grid.appendChild(line);
    }
    const fields = [grid, clues,
                    field("Strafpunten", ["Strafpunten: " + board.penalty], board.boxAttribute),
                    field("Bericht", board.message, board.boxAttribute)];
    if (board.entrySlot) {
      const entry = field("Invoer", [], board.entryAttribute);
      entry.classList.add("typing");
      const seen = make("p", undefined, { "aria-hidden": "true", class: "entry" });
      board.entry.forEach((text, k) => {
        seen.appendChild(make("span", text || "\u00A0",
                              k + 1 === board.cursorPlace ? { class: "cursor" } : {}));
      });
      entry.append(make("p", entryLine(board), { class: "reader" }), seen);
      fields.push(entry);
    }
    fields.push(field("Toetsen", board.keys, board.boxAttribute));
    layer.replaceChildren(...fields);
  }

  function showLines(reading) {
    const lines = make("div", undefined, { class: "lines" });
    for (const line of reading.lines) lines.appendChild(make("p", line));
    paint(lines, reading.attribute & 0x7F);
    layer.replaceChildren(lines);
  }

  // The touch keys 1-6 choose a word: they say which.
  function nameDigitKeys(board) {
    for (let slot = 1; slot <= 6; slot++) {
      const button = document.querySelector('#touchkeys button[data-key="' + slot + '"]');
      if (!button) continue;
      const clue = board && board.clues[slot - 1];
      if (clue) button.setAttribute("aria-label", slot + ": " + clue.clue + ", " + direction(clue));
      else button.removeAttribute("aria-label");
    }
  }

  // Everything the screen says, as lines.
  function whole(reading) {
    if (!reading) return [];
    if (!reading.game) return reading.lines.slice();
    const board = reading;
    const lines = board.clues.map((clue) => clueItem(board, clue));
    lines.push("Strafpunten: " + board.penalty, ...board.message);
    if (board.entrySlot) lines.push(entryLine(board));
    return lines.concat(board.keys);
  }

  // What a reader who heard `before` needs to hear of `now`.
  function boardNews(before, now) {
    if (!before) return now.clues.map((clue) => clueItem(now, clue))
                          .concat(["Strafpunten: " + now.penalty]);
    const news = [];
    const slot = now.entrySlot;
    if (slot && slot !== before.entrySlot) {
      news.push(clueItem(now, now.clues[slot - 1]));
    } else if (slot) {
      const changed = [0, 1, 2, 3, 4].filter((k) => now.entry[k] !== before.entry[k]);
      if (changed.length === 1) news.push(letter(now.entry[changed[0]]));
      else if (changed.length > 1) news.push(now.entry.map(letter).join(", "));
      else if (now.cursorPlace !== before.cursorPlace) {
        news.push(now.cursorPlace <= 5 ? letter(now.entry[now.cursorPlace - 1]) : "einde");
      }
    }
    const revealed = now.message.some((line) => line.startsWith("Oplossing"));
    if (!slot && before.entrySlot && !revealed) {
      const clue = now.clues[before.entrySlot - 1];
      if (clue.cells.some((i) => now.cells[i].letter !== before.cells[i].letter)) {
        news.push(clue.number + " " + direction(clue) + ": " + word(now, clue));
      }
    }
    for (const line of now.message) if (!before.message.includes(line)) news.push(line);
    if (now.penalty !== before.penalty) news.push("Strafpunten: " + now.penalty);
    const marked = now.cells.map((cell, i) => [cell, i])
        .filter(([cell, i]) => now.message.length && cell.marked && !before.cells[i].marked);
    for (const [cell, i] of marked) if (cell.letter) news.push("fout: " + place(i));
    for (const [cell, i] of marked) if (!cell.letter) news.push("leeg: " + place(i));
    // The lists of keys are there to be read; a prompt is news.
    for (const line of now.keys) {
      if (!line.includes("=") && !before.keys.includes(line)) news.push(line);
    }
    return news;
  }

  function news() {
    if (!current) return [];
    if (current.game) {
      const lines = boardNews(heardBoard, current);
      heardBoard = current;
      // The marks of a check are told with its counts, which come after them.
      if (current.message.length === 0) {
        heardBoard = Object.assign({}, current, {
          cells: current.cells.map((cell) => Object.assign({}, cell, { marked: false })) });
      }
      heardLines = [];
      return lines;
    }
    const lines = current.lines.filter((line) => !heardLines.includes(line));
    heardLines = current.lines.slice();
    return lines;
  }

  return {
    show(json) {
      current = JSON.parse(json);
      if (current.game) showBoard(current);
      else showLines(current);
      nameDigitKeys(current.game ? current : null);
      if (!current.game && !current.dialog) heardBoard = null;
    },
    // What changed since the reader last heard the screen.
    news: news,
    // The whole screen, heard anew.
    whole() {
      news();
      return whole(current);
    },
    lines() { return whole(current); },
    // The game waits for any key at all.
    waitsForAnyKey() {
      return !!current && (current.game ? current.keys : current.lines).includes(kAnyKey);
    },
  };
})();
