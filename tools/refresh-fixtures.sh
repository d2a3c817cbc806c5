#!/bin/sh
# Rewrites the golden references under tests/fixtures/languages/ and tests/fixtures/editing/
# from what the current build computes. Review the result with `git diff` before committing.
#   tools/refresh-fixtures.sh [BUILD_DIR]
set -e
build=${1:-build}
cmake --build "$build" --target tst_LanguageFixtures tst_EditingFixtures
KELPAD_REFRESH_FIXTURES=1 "$build/tests/tst_LanguageFixtures" -silent
KELPAD_REFRESH_FIXTURES=1 "$build/tests/tst_EditingFixtures" -silent
git -C "$(dirname "$0")/.." status --short -- tests/fixtures/languages tests/fixtures/editing
