// Linked into the test programs that show pages in the embedded browser.
//
// The browser's engine (Chromium, inside libQt6WebEngineCore) runs in the test process and is
// not built with the sanitizers, but its allocations go through AddressSanitizer's operator
// new and delete. It frees some objects through a sized delete of another type than the one
// allocated, which AddressSanitizer reports as new-delete-type-mismatch on the first page
// load and, with halt_on_error, ends the test. Only that check is left out, only in these
// programs; every other check stays, and ASAN_OPTIONS given when the tests run still wins.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ASAN_NAVEGADOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ASAN_NAVEGADOR)
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
