// animacoes: a menu of two animations, celestial bodies drifting and fireworks rising.
#include "command_line.h"
#include "menu.h"

int main(int argc, char** argv) {
    command_line::answer(argc, argv);
    menu::start_up();
    menu::main();
}
