// Maps Prism's token types and aliases onto the nine kinds of aeTokens. A token's own type
// decides first; when it has no kind, its aliases decide in order; otherwise the token has no
// kind (punctuation, for example) and only its children may be coloured.
var PrismKinds = (function () {
    var names = ['comment', 'string', 'keyword', 'number', 'markup', 'function', 'type', 'operator', 'variable'];
    var groups = {
        comment: ['comment', 'prolog', 'cdata', 'shebang', 'hashbang', 'doc-comment', 'multiline-comment'],
        string: ['string', 'char', 'template-string', 'string-literal', 'triple-quoted-string', 'regex',
            'attr-value', 'url', 'heredoc-string', 'interpolation-string', 'character', 'raw-string'],
        keyword: ['keyword', 'important', 'atrule', 'rule', 'directive', 'preprocessor', 'annotation',
            'decorator', 'statement', 'command', 'modifier', 'null', 'nil'],
        number: ['number', 'boolean', 'constant', 'symbol', 'date', 'datetime', 'time', 'version', 'hexcode',
            'unit'],
        markup: ['tag', 'selector', 'doctype', 'entity', 'title', 'bold', 'italic', 'strike', 'code', 'list',
            'blockquote', 'hr', 'table', 'inserted', 'deleted', 'heading', 'section', 'markup'],
        function: ['function', 'function-name', 'function-definition', 'method', 'macro', 'builtin',
            'builtin-function', 'generic-function', 'filter-name'],
        type: ['class-name', 'type', 'namespace', 'generic', 'type-declaration', 'type-hint', 'return-type',
            'class-name-fully-qualified', 'known-class-name', 'maybe-class-name', 'struct', 'module'],
        operator: ['operator', 'arrow'],
        variable: ['variable', 'property', 'parameter', 'attr-name', 'key', 'label', 'field', 'field-name',
            'property-access', 'identifier', 'register', 'attribute', 'argument']
    };
    var byName = Object.create(null);
    names.forEach(function (kind, index) {
        groups[kind].forEach(function (type) { byName[type] = index; });
    });

    function single(name) {
        var kind = byName[name];
        return kind === undefined ? -1 : kind;
    }

    return {
        names: names,
        // The kind index (0…8) of a token with this type and alias (text, list or undefined), or -1.
        of: function (type, alias) {
            var kind = single(type);
            if (kind >= 0 || !alias) return kind;
            if (typeof alias === 'string') return single(alias);
            for (var i = 0; i < alias.length; i++) {
                kind = single(alias[i]);
                if (kind >= 0) return kind;
            }
            return -1;
        }
    };
})();
