#include "frontend/screen_form.h"

int main(int argc, char** argv) {
    return RunVantor(argc, argv);
}
