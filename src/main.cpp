// animacoes: a menu of two animations, celestial bodies drifting and fireworks rising.
#include "menu.h"

int main(int, char**) {
    menu::start_up();
    menu::main();
}
