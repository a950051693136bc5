"use strict";
// Numbered puzzles on the page: the number in the address (#puzzel=4711)
// becomes the program's first game, "Puzzel van de dag" opens today's, the
// number stands beside the screen, a solved numbered puzzle can be shared,
// and the record of games is kept in localStorage. The program calls in here
// (web_puzzles.cpp); nothing here calls the program.
var RoosterPuzzles = (function () {
  const kRecordKey = "rooster.uitslagen";
  const kFirstPuzzle = 1;
  const kLastPuzzle = 999999;
  const kFirstDay = Date.UTC(2025, 0, 1);  // puzzle of the day number 1
  const kDay = 86400000;

  const numberShown = document.getElementById("puzzle-number");
  const todayButton = document.getElementById("puzzle-today");
  const shareButton = document.getElementById("puzzle-share");
  const note = document.getElementById("puzzle-note");
  const results = document.getElementById("puzzle-results");
  const resultsText = document.getElementById("puzzle-results-text");
  const resultsLabel = results.querySelector("summary");

  // What a test may read.
  const state = { number: 0, today: 0, summary: "", shareText: null, shareNumber: 0,
                  shared: null, sharedBy: null, trouble: null, addressNumber: 0 };

  // The Dutch calendar without a time-zone database, by the European rule
  // the program uses too: summer time from 01:00 UTC on the last Sunday of
  // March to 01:00 UTC on the last Sunday of October.
  function lastSundayAtOneUtc(year, month) {
    const last = new Date(Date.UTC(year, month + 1, 0));
    return Date.UTC(year, month, last.getUTCDate() - last.getUTCDay(), 1);
  }
  function dutchDay(milliseconds) {
    const year = new Date(milliseconds).getUTCFullYear();
    const summer = milliseconds >= lastSundayAtOneUtc(year, 2) &&
                   milliseconds < lastSundayAtOneUtc(year, 9);
    const local = new Date(milliseconds + (summer ? 2 : 1) * 3600000);
    return Date.UTC(local.getUTCFullYear(), local.getUTCMonth(), local.getUTCDate());
  }
  function puzzleOfTheDay(milliseconds) {
    return Math.round((dutchDay(milliseconds) - kFirstDay) / kDay) + 1;
  }

  function parseNumber(text) {
    if (!/^[0-9]{1,6}$/.test(text)) return 0;
    const number = Number(text);
    return number >= kFirstPuzzle && number <= kLastPuzzle ? number : 0;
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

  function relayout() { window.dispatchEvent(new Event("resize")); }

  function readRecord() {
    try {
      return localStorage.getItem(kRecordKey) || "";
    } catch (error) {
      return "";
    }
  }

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
    state.today = puzzleOfTheDay(Date.now());
    const match = /^#puzzel=(.*)$/.exec(location.hash);
    if (match) {
      state.addressNumber = parseNumber(decodeURIComponent(match[1]));
      if (state.addressNumber) {
        Module.arguments = ["--puzzle", String(state.addressNumber)];
      } else {
        say("Geen puzzelnummer van 1 tot en met 999999 in het adres; het eerste spel is willekeurig.");
      }
    }
    todayButton.addEventListener("click", () => {
      const hash = "#puzzel=" + puzzleOfTheDay(Date.now());
      if (location.hash === hash) location.reload();
      else location.hash = hash;
    });
    // A new number in the address is a new run with that puzzle first.
    window.addEventListener("hashchange", () => location.reload());
    shareButton.addEventListener("click", share);
    results.addEventListener("toggle", relayout);
  }

  const puzzles = {
    recordText() { return readRecord(); },
    appendRecordLine(line) {
      try {
        const kept = readRecord();
        // A last line without its line feed stays a line of its own.
        const glue = kept && !kept.endsWith("\n") ? "\n" : "";
        localStorage.setItem(kRecordKey, kept + glue + line);
        return true;
      } catch (error) {
        return false;
      }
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
    showNumber(number) {
      state.number = number;
      numberShown.textContent = number ? "Puzzel " + number : "";
      document.title = number ? "Rooster Raadselspel \u2013 puzzel " + number : "Rooster Raadselspel";
      relayout();
    },
    puzzleOfTheDay: puzzleOfTheDay,
    get state() { return Object.assign({}, state); },
  };
  init();
  return puzzles;
})();
