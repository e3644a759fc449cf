# Libraries of the browser build. scripts/web-deps.sh builds SDL2, SDL2_ttf, SDL2_image, SDL2_mixer,
# FreeType, SQLite, zlib and libzip from Debian's sources into its prefix, and copies the header-only
# libraries there; fmt and spdlog are used header-only. libcurl and OpenSSL have no browser build: the
# platform layer's web/ folder holds what stands in for them (the page's fetch and WebCrypto).
set(QUILLO_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "what scripts/web-deps.sh built")
if(NOT EXISTS "${QUILLO_WEB_PREFIX}/lib/libSDL2.a" OR NOT EXISTS "${QUILLO_WEB_PREFIX}/lib/libzip.a")
  message(FATAL_ERROR "no browser libraries in ${QUILLO_WEB_PREFIX}: run scripts/web-deps.sh first")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${QUILLO_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${QUILLO_WEB_PREFIX}")

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image's package names the JPEG and PNG libraries although its stb back end uses neither.
add_library(JPEG::JPEG INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(Freetype REQUIRED)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
# libzip's package leaves finding zlib to its user.
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${QUILLO_WEB_PREFIX}/lib/libz.a")
find_package(libzip REQUIRED CONFIG)
foreach(lib SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

set(web_include "${QUILLO_WEB_PREFIX}/include")
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${QUILLO_WEB_PREFIX}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
foreach(target glm::glm nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_include}")
endforeach()
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
set_target_properties(spdlog::spdlog PROPERTIES INTERFACE_COMPILE_DEFINITIONS "SPDLOG_HEADER_ONLY;SPDLOG_FMT_EXTERNAL"
                                                INTERFACE_LINK_LIBRARIES fmt::fmt)
set(TWEENY_INCLUDE_DIR "${web_include}")
# Stand-ins so that the platform's link lines read the same in both builds.
foreach(target CURL::libcurl OpenSSL::Crypto)
  add_library(${target} INTERFACE IMPORTED)
endforeach()

# A throw reaches the game's catch sites (by default emscripten aborts on it).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
