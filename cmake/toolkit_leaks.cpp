// Linked into every program built with the sanitizers. The X libraries and
// fontconfig keep caches for the life of the process and never free them; those
// are not our leaks, and LeakSanitizer would otherwise fail every program that
// opens a window. Graphviz's layout library (libgvc) keeps a few blocks of its
// own the same way.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libX11.so\n"
         "leak:libXft.so\n"
         "leak:libXrender.so\n"
         "leak:libgvc.so\n";
}
