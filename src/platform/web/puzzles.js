"use strict";
// Numbered puzzles on the page: the number in the address (#puzzel=4711)
// becomes the program's first game, "Puzzel van de dag" opens today's, the
// number stands beside the screen, a solved numbered puzzle can be shared or
// printed, and the record of games is kept in localStorage. The program calls
// in here (web_puzzles.cpp); the calendar, the reading of a number and the
// printed sheet are the program's, asked for through its exported functions.
var RoosterPuzzles = (function () {
  const numberShown = document.getElementById("puzzle-number");
  const todayButton = document.getElementById("puzzle-today");
  const shareButton = document.getElementById("puzzle-share");
  const printButton = document.getElementById("puzzle-print");
  const note = document.getElementById("puzzle-note");
  const results = document.getElementById("puzzle-results");
  const resultsText = document.getElementById("puzzle-results-text");
  const resultsLabel = results.querySelector("summary");

  // What a test may read.
  const state = { number: 0, today: 0, summary: "", shareText: null, shareNumber: 0,
                  shared: null, sharedBy: null, trouble: null, addressNumber: 0,
                  printedSheet: null };

  // The program's calendar: the puzzle of the day in the Netherlands at a
  // moment, 0 before the first day or while the program is not loaded.
  function puzzleOfTheDay(milliseconds) {
    if (typeof Module == "undefined" || !Module._rooster_puzzle_of_the_day) return 0;
    return Module._rooster_puzzle_of_the_day(milliseconds / 1000);
  }

  // The program's sheet for paper, printed from a frame of its own so that
  // the page itself is not what is printed.
  function printSheet() {
    if (!state.number || typeof Module == "undefined" || !Module._rooster_puzzle_sheet) return;
    const pointer = Module._rooster_puzzle_sheet(state.number);
    const sheet = UTF8ToString(pointer);
    Module._free(pointer);
    state.printedSheet = sheet;
    const old = document.getElementById("puzzle-sheet");
    if (old) old.remove();
    const frame = document.createElement("iframe");
    frame.id = "puzzle-sheet";
    frame.title = "Puzzel " + state.number + " om af te drukken";
    frame.style.cssText = "position: fixed; width: 0; height: 0; border: 0; visibility: hidden";
    frame.addEventListener("load", () => frame.contentWindow.print());
    frame.srcdoc = sheet;
    document.body.appendChild(frame);
  }

  function address(number) {
    return location.href.split("#")[0] + "#puzzel=" + number;
  }

  function say(text) {
    note.textContent = text;
    note.hidden = !text;
    relayout();
    if (text) RoosterPage.announce(text);
  }

  function relayout() { RoosterPage.layout(); }

  function readRecord() { return RoosterPage.settings.read("uitslagen") || ""; }

  async function share() {
    if (!state.shareText) return;
    const link = address(state.shareNumber);
    const text = state.shareText + " " + link;
    state.shared = text;
    if (navigator.share) {
      try {
        await navigator.share({ title: "Rooster Raadselspel", text: state.shareText, url: link });
        state.sharedBy = "share";
        RoosterPage.announce("Gedeeld.");
        return;
      } catch (error) {
        if (error && error.name === "AbortError") return;  // the player changed their mind
      }
    }
    try {
      await navigator.clipboard.writeText(text);
      state.sharedBy = "clipboard";
      say("Gekopieerd: " + text);
    } catch (error) {
      state.sharedBy = "shown";
      say("Kopieer dit en stuur het door: " + text);
    }
  }

  function init() {
    // The program reads the number and tells back what it made of it.
    const match = /^#puzzel=(.*)$/.exec(location.hash);
    if (match) {
      let text = match[1];
      try {
        text = decodeURIComponent(text);
      } catch (error) {
        // not percent-encoded text: the program refuses it as it stands
      }
      Module.arguments = ["--puzzle", text];
    }
    todayButton.addEventListener("click", () => {
      const today = puzzleOfTheDay(Date.now());
      if (!today) return;  // the program is not loaded yet
      const hash = "#puzzel=" + today;
      if (location.hash === hash) location.reload();
      else location.hash = hash;
    });
    // A new number in the address is a new run with that puzzle first.
    window.addEventListener("hashchange", () => location.reload());
    shareButton.addEventListener("click", share);
    printButton.addEventListener("click", printSheet);
    results.addEventListener("toggle", relayout);
  }

  const puzzles = {
    recordText() { return readRecord(); },
    appendRecordLine(line) {
      const kept = readRecord();
      // A last line without its line feed stays a line of its own.
      const glue = kept && !kept.endsWith("\n") ? "\n" : "";
      return RoosterPage.settings.write("uitslagen", kept + glue + line);
    },
    showSummary(summary) {
      state.summary = summary;
      resultsText.textContent = summary;
      // Folded, the first line still says how one is doing.
      const first = summary.split("\n")[0].replace(/\.$/, "");
      resultsLabel.textContent = "Uitslagen (" + first.charAt(0).toLowerCase() + first.slice(1) + ")";
      relayout();  // the buttons' room changes with the label
    },
    showTrouble(message) {
      state.trouble = message;
      say(message);
    },
    gameEnded(number, solved, shareText) {
      if (number && solved) {
        state.shareNumber = number;
        state.shareText = shareText;
        shareButton.hidden = false;
        relayout();
      }
    },
    addressPuzzle(number) {
      state.addressNumber = number;
      if (!number)
        say("Geen puzzelnummer van 1 tot en met 999999 in het adres; het eerste spel is willekeurig.");
    },
    showNumber(number) {
      state.number = number;
      printButton.hidden = !number;
      numberShown.textContent = number ? "Puzzel " + number : "";
      document.title = number ? "Rooster Raadselspel \u2013 puzzel " + number : "Rooster Raadselspel";
      relayout();
    },
    puzzleOfTheDay: puzzleOfTheDay,
    printSheet: printSheet,
    get state() { return Object.assign({}, state, { today: puzzleOfTheDay(Date.now()) }); },
  };
  init();
  return puzzles;
})();
