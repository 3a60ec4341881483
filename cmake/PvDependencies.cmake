# Finds every outside library the project uses; a missing one stops the configuration
# with the Debian package that brings it.
find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
    message(FATAL_ERROR "pkg-config not found: install the Debian package 'pkg-config' (./scripts/install-deps.sh)")
endif()

macro(pv_require_package found_var debian_package what)
    if(NOT ${found_var})
        message(FATAL_ERROR "${what} not found: install the Debian package '${debian_package}' (./scripts/install-deps.sh)")
    endif()
endmacro()

# Only what a target links is required; a library that starts using another package finds
# and requires it here the same way.
set(PV_QT_PACKAGES
    Core qt6-base-dev  Gui qt6-base-dev  Widgets qt6-base-dev  Xml qt6-base-dev
    Svg qt6-svg-dev  SvgWidgets qt6-svg-dev  OpenGL libqt6opengl6-dev  OpenGLWidgets libqt6opengl6-dev
    UiTools qt6-tools-dev  PrintSupport qt6-base-dev  Multimedia qt6-multimedia-dev)
# pv_require_qt(<component>...): finds the Qt 6 components or stops naming their Debian package.
macro(pv_require_qt)
    foreach(component ${ARGN})
        find_package(Qt6 QUIET COMPONENTS ${component})
        list(FIND PV_QT_PACKAGES ${component} index)
        math(EXPR index "${index} + 1")
        list(GET PV_QT_PACKAGES ${index} debian_package)
        pv_require_package(Qt6${component}_FOUND ${debian_package} "Qt 6 ${component}")
    endforeach()
endmacro()
pv_require_qt(Core Gui Widgets Xml Svg SvgWidgets OpenGL)
# The other Qt modules of the package list, when installed, for the libraries that come to use
# them (each adds its own to the list above).
find_package(Qt6 QUIET OPTIONAL_COMPONENTS OpenGL OpenGLWidgets UiTools PrintSupport Multimedia)
set(CMAKE_AUTOMOC OFF)

# FFmpeg (the media layer), libzip (project packing), SANE (scanning).
pkg_check_modules(PV_FFMPEG QUIET IMPORTED_TARGET libavformat libavcodec libswresample libswscale libavutil)
pv_require_package(PV_FFMPEG_FOUND "libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev" "FFmpeg")
pkg_check_modules(PV_LIBZIP QUIET IMPORTED_TARGET libzip)
pv_require_package(PV_LIBZIP_FOUND libzip-dev "libzip")
pkg_check_modules(PV_SANE QUIET IMPORTED_TARGET sane-backends)
pv_require_package(PV_SANE_FOUND libsane-dev "SANE")
# zlib (compressed SWF files).
find_package(ZLIB QUIET)
pv_require_package(ZLIB_FOUND zlib1g-dev "zlib")

if(PV_BUILD_TESTS AND NOT PV_FUZZ)
    find_package(GTest QUIET)
    pv_require_package(GTest_FOUND "libgtest-dev libgmock-dev" "GoogleTest")
endif()
if(PV_BUILD_BENCH AND NOT PV_FUZZ)
    find_package(benchmark QUIET)
    pv_require_package(benchmark_FOUND libbenchmark-dev "Google Benchmark")
    # The geometry benchmark times GLU's tessellator beside ours.
    find_package(OpenGL QUIET)
    if(NOT OPENGL_GLU_FOUND)
        message(FATAL_ERROR "GLU not found: install the Debian package 'libglu1-mesa-dev' (./scripts/install-deps.sh)")
    endif()
endif()
