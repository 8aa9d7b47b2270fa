// SPDX-License-Identifier: MIT
#pragma once

class TMainForm;

// Builds the window's visual components from one table: each row gives a component's
// parent, place, text, tab position, object name, the name a screen reader says and the
// help shown as its tooltip and said as its description. Also sets the window's own
// title, font and sizes, and the tab order of the rows.
void BuildComponents(TMainForm& form);
