#include "library/TB_ArtLibrary.h"

TB_ArtLibrary::TB_ArtLibrary(DT_DrawingToolManager* tools, QWidget* parent) : QWidget(parent), m_tools(tools) {
    setObjectName(QStringLiteral("TB_ArtLibrary"));
}

TB_ArtLibrary::~TB_ArtLibrary() = default;
