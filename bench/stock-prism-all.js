// Stock Prism with every component evaluated in Prism's own load order, in a context of its
// own, as the oracle for the benchmarks: the Prism object.
const fs = require('fs');
const path = require('path');
const vm = require('vm');

function stockPrism(prismDir) {
    const context = vm.createContext({});
    vm.runInContext(fs.readFileSync(path.join(prismDir, 'components/prism-core.js'), 'utf8'), context);
    const components = JSON.parse(fs.readFileSync(path.join(prismDir, 'components.json'), 'utf8'));
    const ids = Object.keys(components.languages).filter((id) => id !== 'meta');
    for (const id of require(path.join(prismDir, 'dependencies.js'))(components, ids).getIds())
        vm.runInContext(fs.readFileSync(path.join(prismDir, `components/prism-${id}.js`), 'utf8'), context);
    return context.Prism;
}

module.exports = { stockPrism };
