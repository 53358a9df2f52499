/*
 * Lets the files that build the editor's windows name the functions their controls run. The
 * pointers go into control tables or straight to SetCallback, and the functions run while the GUI
 * processes input, before the particles are updated. A callback gets its value from the control
 * found by id, writes it to the effect or the editor, then updates the partner control, such as
 * the edit beside a slider. Because they work by id, they can also be called directly, as Init
 * does with OnMainWndNew.
 */
#pragma once

// A declaration is enough, as the class is used here only through pointers.
class GVGUIWindow;

// The particle editor's control callbacks: plain functions of the control
// callback shape that reach the editor through g_ParticleEditor, find every
// control they touch by id and return 1 (LOAD and SAVE return 0 when their
// file does not open or cannot be written). Each one does nothing when there
// is no current system or, for the emitter windows, no selected emitter.

// Main window.
int OnMainWndNew(GVGUIWindow* control, int a, int b);
int OnMainWndLoad(GVGUIWindow* control, int a, int b);
int OnMainWndSave(GVGUIWindow* control, int a, int b);
int OnMainWndBackColor(GVGUIWindow* control, int a, int b);
int OnMainWndLifetime(GVGUIWindow* control, int a, int b);
int OnMainWndRestart(GVGUIWindow* control, int a, int b);
// Refresh takes this off the list while it restores the selected row and puts it back afterwards,
// so a rebuild of the list doesn't run it.
int OnMainWndEmitList(GVGUIWindow* control, int a, int b);
int OnMainWndNewEmitter(GVGUIWindow* control, int a, int b);
int OnMainWndDeleteEmitter(GVGUIWindow* control, int a, int b);

// Back-colour window.
int OnBackColorWndRedSlider(GVGUIWindow* control, int a, int b);
// The three sliders share one body and differ only in the channel index, 0 for red to 2 for blue.
// They need the editor but no effect.
int OnBackColorWndGreenSlider(GVGUIWindow* control, int a, int b);
int OnBackColorWndBlueSlider(GVGUIWindow* control, int a, int b);
// The edits take 0 to 255 and ignore other numbers, leaving colour and slider as they were.
int OnBackColorWndRedEdit(GVGUIWindow* control, int a, int b);
int OnBackColorWndGreenEdit(GVGUIWindow* control, int a, int b);
int OnBackColorWndBlueEdit(GVGUIWindow* control, int a, int b);
int OnBackColorWndOk(GVGUIWindow* control, int a, int b);
// Puts back the colour saved when the window was opened, then closes it.
int OnBackColorWndCancel(GVGUIWindow* control, int a, int b);

// Emitter window.
int OnEmitterWndName(GVGUIWindow* control, int a, int b);
int OnEmitterWndRenderable(GVGUIWindow* control, int a, int b);
// Changes only how far the emission slider reaches, within 500 to 100000; the emitter's emission
// stays the same.
int OnEmitterWndEmitMax(GVGUIWindow* control, int a, int b);
// Takes 0 to 100000 and sets both the emission and the slider.
int OnEmitterWndEmitValue(GVGUIWindow* control, int a, int b);
int OnEmitterWndEmitSlider(GVGUIWindow* control, int a, int b);
int OnEmitterWndStartXMin(GVGUIWindow* control, int a, int b);
// Each of the four start sliders changes one coordinate of one corner and writes the corner's
// other coordinate back unchanged.
int OnEmitterWndStartYMin(GVGUIWindow* control, int a, int b);
int OnEmitterWndStartXMax(GVGUIWindow* control, int a, int b);
int OnEmitterWndStartYMax(GVGUIWindow* control, int a, int b);
int OnEmitterWndLifeRange(GVGUIWindow* control, int a, int b);
// The life callbacks come in pairs, where the edit moves the slider and the slider rewrites the
// edit. Each pair changes one bound of the emitter's life and keeps the other.
int OnEmitterWndLifeMinValue(GVGUIWindow* control, int a, int b);
int OnEmitterWndLifeMinSlider(GVGUIWindow* control, int a, int b);
int OnEmitterWndLifeMaxValue(GVGUIWindow* control, int a, int b);
int OnEmitterWndLifeMaxSlider(GVGUIWindow* control, int a, int b);

// Movement window.
int OnMovementWndDirSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndSpreadSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndSpdLinRange(GVGUIWindow* control, int a, int b);
int OnMovementWndSpdLinMinSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndSpdLinMaxSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndSpdAngRange(GVGUIWindow* control, int a, int b);
int OnMovementWndSpdAngMinSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndSpdAngMaxSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndAccLinRange(GVGUIWindow* control, int a, int b);
int OnMovementWndAccLinMinSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndAccLinMaxSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndAccTanRange(GVGUIWindow* control, int a, int b);
int OnMovementWndAccTanMinSlider(GVGUIWindow* control, int a, int b);
int OnMovementWndAccTanMaxSlider(GVGUIWindow* control, int a, int b);

// Visualisation window.
int OnVisualizationWndSizeRange(GVGUIWindow* control, int a, int b);
int OnVisualizationWndSizeStartSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndSizeEndSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndSizeVarSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndSpinStartSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndSpinEndSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndSpinVarSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndAlphaStartSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndAlphaEndSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndAlphaVarSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndStartColorRSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndStartColorREdit(GVGUIWindow* control, int a, int b);
int OnVisualizationWndStartColorGSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndStartColorGEdit(GVGUIWindow* control, int a, int b);
int OnVisualizationWndStartColorBSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndStartColorBEdit(GVGUIWindow* control, int a, int b);
int OnVisualizationWndEndColorRSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndEndColorREdit(GVGUIWindow* control, int a, int b);
int OnVisualizationWndEndColorGSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndEndColorGEdit(GVGUIWindow* control, int a, int b);
int OnVisualizationWndEndColorBSlider(GVGUIWindow* control, int a, int b);
int OnVisualizationWndEndColorBEdit(GVGUIWindow* control, int a, int b);
int OnVisualizationWndUpdateList(GVGUIWindow* control, int a, int b);
int OnVisualizationWndTexturesList(GVGUIWindow* control, int a, int b);
