#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "usage: kelpad-cli SUBCOMMAND ...\n");
    return 2;
}
