// Placeholder entry point until the headless runner lands.
#include <cstdio>

int main() {
    std::puts("lastwall: the game is not built yet");
    return 0;
}
