#!/usr/bin/env node
// Which patterns cost a grammar its time, and in which engine: records every `exec` call Kelpad's
// script makes on some files, then replays the calls pattern by pattern, in node (V8) or in
// JavaScriptCore through jsc-run (bench/jsc-run.cpp, the engine's options), so the two engines'
// time on the same calls can be set side by side, or two bundles' patterns compared.
//   node exec-replay.js record --bundle Prism.bundle.js --grammar javascript --out calls.json FILE...
//   node exec-replay.js replay calls.json [TOP]
//   jsc-run exec-replay.js -- replay calls.json [TOP]
//   jsc-run exec-replay.js -- compare before.json after.json [ROUNDS]
// `compare` takes two recordings of the same files made with two bundles: the calls are the
// same (the patterns match the same text), and each pattern whose source differs is timed both
// ways in turn. Times are processor time of the calling thread (node: of the process), the
// best of two runs per pattern (replay) or the median of ROUNDS pairs (compare).
(function () {
    'use strict';
    var inNode = typeof process !== 'undefined' && typeof require === 'function';
    var args = inNode ? process.argv.slice(2) : scriptArgs;
    var read = inNode ? function (path) { return require('fs').readFileSync(path, 'utf8'); } : readFile;
    var write = inNode ? function (path, text) { require('fs').writeFileSync(path, text); } : writeFile;
    var say = inNode ? function (line) { console.log(line); } : print;
    var now = inNode ? function () { var u = process.cpuUsage(); return (u.user + u.system) / 1000; } : cpuMs;

    function option(name) {
        var at = args.indexOf(name);
        if (at < 0 || at + 1 >= args.length) throw new Error('exec-replay: missing ' + name);
        var value = args[at + 1];
        args.splice(at, 2);
        return value;
    }

    // Kelpad's script, evaluated on its own: its aeTokens and the RegExp its patterns are made by.
    function loadBundle(path) {
        var text = read(path);
        if (inNode) {
            var vm = require('vm');
            var context = vm.createContext({});
            vm.runInContext(text, context, { filename: path });
            return { aeTokens: context.aeTokens, RegExp: vm.runInContext('RegExp', context) };
        }
        (0, eval)(text);
        return { aeTokens: aeTokens, RegExp: RegExp };
    }

    function record() {
        var bundle = loadBundle(option('--bundle'));
        var grammar = option('--grammar');
        var out = option('--out');
        var files = args.slice(1);
        var regexes = [], regexIds = new Map(), texts = [], textIds = new Map(), calls = [];
        // The grammar's components load first, so loading is not in the recording.
        bundle.aeTokens('', grammar, 'a');
        var exec = bundle.RegExp.prototype.exec;
        bundle.RegExp.prototype.exec = function (text) {
            var r = regexIds.get(this);
            if (r === undefined) {
                r = regexes.length;
                regexes.push({ source: this.source, flags: this.flags });
                regexIds.set(this, r);
            }
            var t = textIds.get(text);
            if (t === undefined) {
                t = texts.length;
                texts.push(text);
                textIds.set(text, t);
            }
            calls.push(r, t, this.lastIndex);
            return exec.call(this, text);
        };
        try {
            files.forEach(function (file) { bundle.aeTokens('', grammar, read(file)); });
        } finally {
            bundle.RegExp.prototype.exec = exec;
        }
        write(out, JSON.stringify({ regexes: regexes, texts: texts, calls: calls }));
        say(regexes.length + ' patterns, ' + texts.length + ' texts, ' + calls.length / 3 + ' calls');
    }

    // The calls of each pattern, as (text, lastIndex) pairs.
    function callsByPattern(recording) {
        var lists = recording.regexes.map(function () { return []; });
        for (var i = 0; i < recording.calls.length; i += 3) lists[recording.calls[i]].push(recording.calls[i + 1], recording.calls[i + 2]);
        return lists;
    }

    function timed(pattern, list, texts) {
        var regex = new RegExp(pattern.source, pattern.flags);
        var start = now();
        for (var k = 0; k < list.length; k += 2) {
            regex.lastIndex = list[k + 1];
            regex.exec(texts[list[k]]);
        }
        return now() - start;
    }

    function shown(pattern) {
        var text = '/' + pattern.source + '/' + pattern.flags;
        return text.length > 120 ? text.slice(0, 117) + '…' : text;
    }

    function pad(value, width) {
        var text = String(value);
        while (text.length < width) text = ' ' + text;
        return text;
    }

    function replay() {
        var recording = JSON.parse(read(args[1]));
        var top = args[2] === undefined ? 25 : +args[2];
        var lists = callsByPattern(recording);
        var rows = recording.regexes.map(function (pattern, r) {
            var ms = Math.min(timed(pattern, lists[r], recording.texts), timed(pattern, lists[r], recording.texts));
            return { r: r, ms: ms, calls: lists[r].length / 2 };
        });
        var total = rows.reduce(function (sum, row) { return sum + row.ms; }, 0);
        rows.sort(function (a, b) { return b.ms - a.ms; });
        say('exec time ' + total.toFixed(1) + ' ms over ' + recording.calls.length / 3 + ' calls');
        say('     ms   calls  pattern');
        rows.slice(0, top).forEach(function (row) {
            say(pad(row.ms.toFixed(1), 7) + pad(row.calls, 8) + '  ' + shown(recording.regexes[row.r]));
        });
    }

    function median(values) {
        values.sort(function (a, b) { return a - b; });
        return values[values.length >> 1];
    }

    function compare() {
        var before = JSON.parse(read(args[1])), after = JSON.parse(read(args[2]));
        var rounds = args[3] === undefined ? 5 : +args[3];
        if (before.calls.length !== after.calls.length || before.regexes.length !== after.regexes.length)
            throw new Error('exec-replay: the recordings do not hold the same calls');
        var lists = callsByPattern(before);
        var sums = [0, 0];
        say(' before    after   calls  pattern (before)');
        before.regexes.forEach(function (pattern, r) {
            var other = after.regexes[r];
            if (pattern.source === other.source && pattern.flags === other.flags) return;
            var a = [], b = [];
            for (var k = 0; k < rounds; k++) {
                a.push(timed(pattern, lists[r], before.texts));
                b.push(timed(other, lists[r], before.texts));
            }
            var ma = median(a), mb = median(b);
            sums[0] += ma;
            sums[1] += mb;
            say(pad(ma.toFixed(1), 7) + pad(mb.toFixed(1), 9) + pad(lists[r].length / 2, 8) + '  ' + shown(pattern));
        });
        say('patterns that differ: ' + sums[0].toFixed(1) + ' ms before, ' + sums[1].toFixed(1) + ' ms after');
    }

    var modes = { record: record, replay: replay, compare: compare };
    if (!modes[args[0]]) throw new Error('exec-replay: record, replay or compare');
    modes[args[0]]();
})();
