// Found first by every file of the machine, the game, the screens and the main menu: they talk to the system only
// through the machine's operations, and a Windows header among them stops the build here.
#error "windows.h is for the Windows hosts alone, never the machine, the game, the screens or the main menu"
