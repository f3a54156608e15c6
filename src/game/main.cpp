// The game's entry point (placeholder until the SDL2 backend lands).
int main() { return 0; }
