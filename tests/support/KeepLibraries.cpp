// Graphics and sound drivers keep memory that they reach only through their own globals, and are unloaded when the
// window or device that needed them closes. The leak checker then finds that memory unreachable and cannot even name
// the code that took it. Test programs therefore never unload a library: this definition takes the place of the
// system's.
extern "C" int dlclose(void*)
{
    return 0;
}
