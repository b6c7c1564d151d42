# What a cross build takes from elsewhere than the cross compiler's own root.

# Tests run under Wine, in a prefix of the build's own so that nothing outside the build tree
# is touched; tools/wine-run makes it on first use.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${PROJECT_SOURCE_DIR}/tools/wine-run ${PROJECT_BINARY_DIR}/wine-prefix)

# CLI11 and nlohmann-json are headers only, the same for any target: the host's copies are
# staged in a directory of their own, so that no other host header reaches the cross build.
set(TARNEL_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(COPY /usr/include/CLI /usr/include/nlohmann DESTINATION ${TARNEL_HOST_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${TARNEL_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${TARNEL_HOST_HEADERS})

# pkg-config looks in the target's root only: the host's libraries are no use to the target.
set(ENV{PKG_CONFIG_LIBDIR} ${CMAKE_FIND_ROOT_PATH}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
