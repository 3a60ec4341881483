#pragma once

class DT_VectorToolContext;

// Breaks the selected text objects of the context's current drawing into smaller pieces, as
// one undo step "Break Text Apart": a text of two or more characters becomes one text object
// per visible character (spaces and line breaks give none), each where its character was
// drawn, with its format and the source's placement; a one-character text becomes a new
// layer of its glyph outlines, placed where the text was; an empty text is deleted. The new
// objects and layers, with the layers selected before, are selected afterwards. Nothing
// happens without a drawing holding layers or text objects.
void DT_BreakTextApart(DT_VectorToolContext& context);
