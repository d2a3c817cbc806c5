// aeTokens(id, grammar, text) — the one entry point Kelpad calls.
//
//   id       the language id of the catalogue ("python"); not used by Prism itself.
//   grammar  a Prism language id or alias ("python", "html"); an unknown one gives no tokens.
//   text     the whole document.
//
// Result: an Int32Array of triples (start, length, kind), flat: element 3k is the start of
// token k and 3k+1 its length, both in UTF-16 code units of `text` (JavaScript string
// indices); 3k+2 is the kind index 0…8 in this order: comment, string, keyword, number, markup,
// function, type, operator, variable. Tokens come in document order; a token that nests inside
// another follows it and overlaps it (a later token is drawn over an earlier one). Prism types
// with no kind (punctuation, for example) are left out; their nested tokens still count.
// The engine validates every triple; it also accepts the generic form, an array of
// [start, length, "kind"] arrays with the kind's name.
function aeTokens(id, grammar, text) {
    var prismGrammar = PrismLoader.grammar(grammar);
    if (!prismGrammar) return new Int32Array(0);

    // The same steps as Prism.highlight, so grammars that work through hooks (PHP inside HTML,
    // tagged JavaScript templates) tokenize as they do there.
    var env = { code: text, grammar: prismGrammar, language: grammar };
    Prism.hooks.run('before-tokenize', env);
    env.tokens = Prism.tokenize(env.code, env.grammar);
    Prism.hooks.run('after-tokenize', env);

    var out = new Int32Array(3 * 1024);
    var count = 0;

    function emit(start, length, kind) {
        if (count + 3 > out.length) {
            var grown = new Int32Array(out.length * 2);
            grown.set(out);
            out = grown;
        }
        out[count++] = start;
        out[count++] = length;
        out[count++] = kind;
    }

    function walk(tokens, start) {
        if (typeof tokens === 'string') return start + tokens.length;
        if (!Array.isArray(tokens)) tokens = [tokens];
        for (var i = 0; i < tokens.length; i++) {
            var token = tokens[i];
            if (typeof token === 'string') {
                start += token.length;
                continue;
            }
            var kind = PrismKinds.of(token.type, token.alias);
            var slot = count;
            if (kind >= 0) emit(start, 0, kind);
            var end = walk(token.content, start);
            if (kind >= 0) out[slot + 1] = end - start;
            start = end;
        }
        return start;
    }

    walk(env.tokens, 0);
    return out.slice(0, count);
}
