#include <cstdio>
int main() { std::puts("stride-sim: not built yet"); return 2; }
