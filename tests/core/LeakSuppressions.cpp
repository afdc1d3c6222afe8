// The font library keeps a few caches for the life of the process; the leak checker of
// sanitizer builds is told to ignore them. Without a sanitizer this function is unused.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
