// Whole aeTokens calls of one bundle in JavaScriptCore, for telling two tokenizers apart on the
// same files in turn (run it once per bundle, alternately; the machine's noise is large):
//   build/bench/jsc-run bench/whole-calls.js -- BUNDLE GRAMMAR FILE [CALLS] [--count]
// After a warm-up on the file's first 20 KB it prints the calling thread's processor time of
// CALLS whole calls (default 9), fastest and median, in ms. With --count it instead makes one
// call and prints how many exec calls the script made and how many characters they scanned
// (from lastIndex to the match, or to the end of the text when there was none).
var args = scriptArgs.filter(function (a) { return a !== '--count'; });
var counting = args.length !== scriptArgs.length;
var grammar = args[1];
var calls = +(args[3] || 9);
(0, eval)(readFile(args[0]));
var text = readFile(args[2]);
aeTokens('', grammar, text.slice(0, text.lastIndexOf('\n', 20000) + 1));

if (counting) {
    var execs = 0;
    var scanned = 0;
    var exec = RegExp.prototype.exec;
    RegExp.prototype.exec = function (input) {
        var from = this.global || this.sticky ? this.lastIndex : 0;
        var match = exec.call(this, input);
        execs++;
        scanned += (match ? match.index : input.length) - from;
        return match;
    };
    aeTokens('', grammar, text);
    print(grammar, 'exec calls', execs, 'characters scanned', scanned);
} else {
    var times = [];
    for (var i = 0; i < calls; i++) {
        var start = cpuMs();
        aeTokens('', grammar, text);
        times.push(cpuMs() - start);
    }
    times.sort(function (a, b) { return a - b; });
    print(grammar, 'fastest', times[0].toFixed(1), 'median', times[times.length >> 1].toFixed(1));
}
