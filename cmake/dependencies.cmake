find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(yaml-cpp REQUIRED)
pkg_check_modules(NATIVE REQUIRED sdl2 egl glesv2 freetype2 harfbuzz stb openal liburiparser)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)

# One set of flags for all our code, which is what lets it share one precompiled header.
add_library(dependencies INTERFACE)
target_compile_definitions(dependencies INTERFACE GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED)
target_include_directories(dependencies INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools)
target_include_directories(dependencies SYSTEM INTERFACE ${NATIVE_INCLUDE_DIRS})
target_link_libraries(dependencies INTERFACE
    ${NATIVE_LIBRARIES} Recast Detour Boost::headers CLI11::CLI11 CURL::libcurl fmt::fmt glm::glm ICU::uc ICU::i18n
    nlohmann_json::nlohmann_json OpenSSL::Crypto SQLite::SQLite3 yaml-cpp Threads::Threads ${CMAKE_DL_LIBS})
