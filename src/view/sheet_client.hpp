// What the drawing sheet asks of the object it serves: the pointer events the
// toolkit gives it, in window pixels, a repaint when the toolkit redraws it, and
// word that it is gone. The chart view is the client in the program; the sheet
// knows nothing else of it, so the sheet and the view do not lean on each other.
#pragma once

class OFL_feuille;

class OFL_sheet_client {
public:
  virtual void push(int x, int y) = 0;
  virtual void release(int x, int y) = 0;
  virtual void motion(int x, int y) = 0;
  virtual void drag(int x, int y, int dx, int dy) = 0;
  // Paints the whole sheet.
  virtual void xforms_draw() = 0;
  // The sheet is being destroyed (the window deleting its children).
  virtual void sheet_gone(OFL_feuille* sheet) = 0;

protected:
  // Clients are never deleted through this interface.
  ~OFL_sheet_client() = default;
};
