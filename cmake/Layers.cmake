# The order of the libraries, lowest first: one folder each (a sub-folder with a CMakeLists.txt
# of its own is a library of its own). A library includes and links only libraries before it,
# and only those it links (directly, or through their public links); cmake/CheckLayers.cmake
# holds every library to that, as the test "layering". Folders without a CMakeLists.txt yet are
# the places of the subsystems to come. Test programs, benchmarks, fuzz targets and the
# scripts' generators sit on top of all of them and are not in the order.
set(PV_FOLDERS
    platform
    persistence
    geometry
    bitmap
    bitmap/scanner
    canvas
    canvas/picking
    canvas/opengl
    color
    drawing
    drawing/render
    drawing/edit
    functions
    scene
    sound
    swf
    commands
    gui
    render
    render/software
    render/views
    editing
    sound/dialogs
    tools
    tools/framework
    tools/drawing
    dopesheet
    timeline
    sceneplanning
    sound/editor
    panels
    lipsync
    lipsync/analysis
    import
    swf/import
    swf/export
    export
    library
    app)

# Libraries that stay free of Qt Widgets, even through their links: the model, its rendering,
# its sound, the SWF format and its commands, which tests, tools and converters use without a widget.
set(PV_WIDGET_FREE
    platform persistence geometry bitmap canvas canvas/picking canvas/opengl color
    drawing drawing/render drawing/edit functions scene sound swf commands)
