/* Forced into every FreeType source of the browser build (scripts/build-web-libs). */
#define FT_CONFIG_MODULES_H "zandoro-modules.h"
