// Turns a Prism keyword pattern into the finite list of words it matches, or null when the
// pattern is not a plain word list (repetition, wildcards, negated classes).
'use strict';

const LIMIT = 4000;

function parse(src) {
    let i = 0;
    function alternation() {
        const branches = [sequence()];
        while (src[i] === '|') { i++; branches.push(sequence()); }
        return { type: 'alt', branches };
    }
    function sequence() {
        const items = [];
        while (i < src.length && src[i] !== '|' && src[i] !== ')') {
            let item = atom();
            if (src[i] === '?' ) { i++; item = { type: 'opt', item }; }
            else if ('*+{'.includes(src[i])) throw new Error('repetition');
            items.push(item);
        }
        return { type: 'seq', items };
    }
    // Lookarounds match nothing, so their content only needs skipping.
    function skipGroup() {
        for (let depth = 1; depth > 0; i++) {
            if (i >= src.length) throw new Error('unbalanced');
            if (src[i] === '\\') i++;
            else if (src[i] === '[') { while (src[i] !== ']') i += src[i] === '\\' ? 2 : 1; }
            else if (src[i] === '(') depth++;
            else if (src[i] === ')') depth--;
        }
    }
    function atom() {
        const c = src[i];
        if (c === '(') {
            i++;
            let zeroWidth = false;
            if (src.startsWith('?:', i)) i += 2;
            else if (/^\?<?[=!]/.test(src.slice(i))) { zeroWidth = true; i += src[i + 1] === '<' ? 3 : 2; }
            else if (src[i] === '?') throw new Error('group kind');
            if (zeroWidth) { skipGroup(); return { type: 'empty' }; }
            const inner = alternation();
            if (src[i] !== ')') throw new Error('unbalanced');
            i++;
            return inner;
        }
        if (c === '[') {
            i++;
            if (src[i] === '^') throw new Error('negated class');
            const chars = [];
            while (src[i] !== ']') {
                let ch = src[i++];
                if (ch === '\\') { ch = src[i++]; if (/[a-zA-Z]/.test(ch)) throw new Error('class escape'); }
                if (src[i] === '-' && src[i + 1] !== ']') throw new Error('range');
                chars.push(ch);
            }
            i++;
            return { type: 'alt', branches: chars.map((ch) => ({ type: 'lit', text: ch })) };
        }
        if (c === '\\') {
            const e = src[i + 1];
            i += 2;
            if (e === 'b' || e === 'B') return { type: 'empty' };
            if (/[a-zA-Z0-9]/.test(e)) throw new Error('class escape');
            return { type: 'lit', text: e };
        }
        if (c === '^' || c === '$') { i++; return { type: 'empty' }; }
        if (c === '.') throw new Error('wildcard');
        i++;
        return { type: 'lit', text: c };
    }
    const tree = alternation();
    if (i !== src.length) throw new Error('trailing');
    return tree;
}

function expand(node) {
    switch (node.type) {
    case 'lit': return [node.text];
    case 'empty': return [''];
    case 'opt': return ['', ...expand(node.item)];
    case 'alt': {
        const out = [];
        for (const b of node.branches) { out.push(...expand(b)); if (out.length > LIMIT) throw new Error('too many'); }
        return out;
    }
    case 'seq': {
        let out = [''];
        for (const item of node.items) {
            const tails = expand(item);
            const next = [];
            for (const head of out) for (const tail of tails) next.push(head + tail);
            if (next.length > LIMIT) throw new Error('too many');
            out = next;
        }
        return out;
    }
    }
    throw new Error('node');
}

// Prism's `lookbehind: true` means the first capturing group only provides context.
function dropLookbehindGroup(src) {
    if (src[0] !== '(' || src.startsWith('(?')) return src;
    let depth = 0;
    for (let i = 0; i < src.length; i++) {
        if (src[i] === '\\') { i++; continue; }
        if (src[i] === '[') { while (src[i] !== ']') { if (src[i] === '\\') i++; i++; } continue; }
        if (src[i] === '(') depth++;
        if (src[i] === ')' && --depth === 0) return src.slice(i + 1);
    }
    return src;
}

function wordsOf(regex, lookbehind) {
    let src = regex.source;
    if (lookbehind) src = dropLookbehindGroup(src);
    try {
        return expand(parse(src)).filter((w) => /^[A-Za-z_@#$%][\w$#@.:%-]*$/.test(w) && /[A-Za-z0-9]/.test(w) && w.length >= 2);
    } catch (e) {
        return null;
    }
}

module.exports = { wordsOf };
