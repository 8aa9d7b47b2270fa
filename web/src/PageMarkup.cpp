// SPDX-License-Identifier: MIT
#include "web/src/PageMarkup.h"

#include "core/ComponentTable.h"
#include "core/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Replaces the characters that could end a text or a quoted attribute value, so one function
// serves both places. The input is read once, character by character, so the ampersand that begins
// a replacement is not itself escaped again.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The leading space lets calls be chained straight after a tag's name or another attribute. Only
// the value is escaped, so `name` has to be a plain attribute name.
std::string Attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + Escaped(value) + "\"";
}

std::string Px(int pixels) {
    return std::to_string(pixels) + "px";
}

// The components within `parent`: those that never take the focus in the table's order,
// then the others in their tab order, so that the document's order is the tab order.
std::vector<const TComponent*> Children(std::string_view parent) {
    std::vector<const TComponent*> children;
    for (const TComponent& component : Components()) {
        if (component.Parent == parent) {
            // Only the address is kept, so the list relies on Components() handing out entries
            // that outlive it.
            children.push_back(&component);
        }
    }
    // Components with an equal TabOrder have to stay in the table's order, which std::sort would
    // not promise.
    std::stable_sort(
        children.begin(), children.end(),
        [](const TComponent* a, const TComponent* b) { return a->TabOrder < b->TabOrder; });
    return children;
}

// A sentence of a help text, as the picture's fallback text says it.
std::string Sentence(std::string_view help) {
    std::string sentence(help);
    if (!sentence.empty()) {
        // std::toupper is undefined for negative values other than EOF, and a byte above 127 can
        // be negative as a plain char, hence the inner cast.
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    }
    return sentence + ".";
}

// An input element has no content of its own, so the box's text goes into its value attribute,
// which is left out when the text is empty.
std::string BoxMarkup(const TComponent& box) {
    return "<input" + Attribute("id", box.Name) + " class=\"box\" type=\"text\"" +
           (box.Text.empty() ? "" : Attribute("value", box.Text)) +
           Attribute("aria-label", box.Spoken) + Attribute("title", box.Help) +
           " spellcheck=\"false\" autocomplete=\"off\">\n";
}

// Groups and views write their opening tag, call this function for each of their Children and then
// close, while the other kinds are leaves whose children, if the table gave them some, would not
// be written. A container needs a name that isn't empty: Children("") is the top level, so a
// nameless one there would find itself and recurse without end.
std::string Markup(const TComponent& component) {
    const std::string id = Attribute("id", component.Name);
    // Holds the whole attribute or nothing, so a component without help gets no empty tooltip.
    const std::string help = component.Help.empty() ? "" : Attribute("title", component.Help);
    switch (component.Kind) {
    case TComponentKind::Group: {
        // The caption's id is derived from the group's, so a group named Start is labelled by
        // StartCaption. No component in the table may bear such a derived name, or the page would
        // have two elements with one id.
        const std::string caption = std::string(component.Name) + "Caption";
        std::string markup = "<div" + id + " class=\"group\" role=\"group\"" +
                             Attribute("aria-labelledby", caption) + ">\n<span" +
                             Attribute("id", caption) + " class=\"caption\">" +
                             Escaped(component.Text) + "</span>\n";
        for (const TComponent* child : Children(component.Name)) {
            markup += Markup(*child);
        }
        return markup + "</div>\n";
    }
    case TComponentKind::Label:
        return "<span" + id + " class=\"label\"" + help + ">" + Escaped(component.Text) +
               "</span>\n";
    case TComponentKind::Box:
        return BoxMarkup(component);
    case TComponentKind::Button:
        // Disabled until the page's run is ready, which enables Run.
        return "<button" + id + " class=\"button\" type=\"button\"" + help + " disabled>" +
               Escaped(component.Text) + "</button>\n";
    case TComponentKind::CheckBox:
        // The surrounding span is what gets positioned: ComponentsLayout writes its rule for the
        // same name with "Place" added, so the suffix has to change in both. The input keeps the
        // plain name, which the label's `for` refers to.
        return "<span" + Attribute("id", std::string(component.Name) + "Place") +
               " class=\"check\"><input" + id + " type=\"checkbox\"" +
               Attribute("aria-label", component.Spoken) + help + "><label" +
               Attribute("for", component.Name) + help + ">" + Escaped(component.Text) +
               "</label></span>\n";
    case TComponentKind::View: {
        std::string markup = "<div" + id + " role=\"region\"" +
                             Attribute("aria-label", component.Spoken) + help + ">\n";
        for (const TComponent* child : Children(component.Name)) {
            markup += Markup(*child);
        }
        return markup + "</div>\n";
    }
    case TComponentKind::Image:
        // On a canvas these attributes set the size of its pixel buffer, not only its size on the
        // page. The text inside is what a browser shows in place of a canvas it can't draw.
        return "<canvas" + id + Attribute("width", std::to_string(component.Place.Width)) +
               Attribute("height", std::to_string(component.Place.Height)) + " role=\"img\"" +
               Attribute("aria-label", component.Spoken) + help + ">" +
               Escaped(Sentence(component.Help)) + "</canvas>\n";
    }
    // Reached only by a kind without a case above, as each case returns.
    return {};
}

// Declarations come without their semicolon: the selector #A with "left: 1px" and "top: 2px" gives
// `#A { left: 1px; top: 2px; }`.
std::string Rule(std::string_view selector, const std::vector<std::string>& declarations) {
    std::string rule = std::string(selector) + " {";
    for (const std::string& declaration : declarations) {
        rule += " " + declaration + ";";
    }
    return rule + " }\n";
}

// Escapes just the quote and the backslash. JSON also forbids raw control characters in a string,
// so the texts passed here must hold no line breaks or tabs.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

template <class Names>
std::string JsonList(const Names& names) {
    std::string list = "[";
    for (const auto& name : names) {
        // The list starts as "[", so a size above 1 means that an element has been written and a
        // comma is due. No names at all give "[]".
        list += (list.size() > 1 ? ", " : "") + Quoted(name);
    }
    return list + "]";
}

// Indexed by the numeric value of TComponentKind, so the order must match the enumeration's. A new
// kind needs its name at the same position, or ComponentsJson would print a wrong name or read
// past the end.
constexpr const char* KindNames[] = {"group",    "label", "box",  "button",
                                     "checkbox", "view",  "image"};

} // namespace

std::string ComponentsMarkup() {
    std::string markup = "<div id=\"Controls\">\n";
    std::string views;
    // Top-level components are those with an empty parent. Groups are added inside #Controls and
    // the rest are gathered apart to follow it, so the tab order holds within each of the two
    // parts, with the groups first.
    for (const TComponent* container : Children("")) {
        (container->Kind == TComponentKind::Group ? markup : views) += Markup(*container);
    }
    return markup + "</div>\n" + views;
}

std::string PageWithComponents(std::string_view pageTemplate) {
    // Only the first marker is replaced; a second one would stay in the page as it is.
    const std::size_t at = pageTemplate.find(ComponentsMarker);
    if (at == std::string_view::npos) {
        throw Exception("the page's template has no line '" + std::string(ComponentsMarker) +
                        "' for the components");
    }
    std::string page(pageTemplate.substr(0, at));
    page += ComponentsMarkup();
    std::size_t rest = at + ComponentsMarker.size();
    // The markup ends with its own line break, so the one after the marker is dropped to avoid an
    // empty line. The size is checked first because the marker may be the template's last
    // characters.
    if (rest < pageTemplate.size() && pageTemplate[rest] == '\n') {
        ++rest;
    }
    return page + std::string(pageTemplate.substr(rest));
}

std::string ComponentsLayout() {
    std::string layout = "/* SPDX-License-Identifier: MIT */\n/* Made from the window's component "
                         "table: each control's place, as in the window. */\n";
    // Minimum sizes only, so the form can grow beyond the window's size.
    layout += Rule("#Form", {"min-width: " + Px(ClientWidth), "min-height: " + Px(ClientHeight)});
    for (const TComponent& component : Components()) {
        const TComponentPlace& place = component.Place;
        const std::string left = "left: " + Px(place.Left);
        const std::string top = "top: " + Px(place.Top);
        const std::string id = "#" + std::string(component.Name);
        switch (component.Kind) {
        case TComponentKind::Label:
            // At least the size its text needs, as in the window.
            layout += Rule(id, {left, top, "min-width: " + Px(place.Width)});
            break;
        case TComponentKind::CheckBox:
            layout += Rule(id + "Place", {left, top, "height: " + Px(place.Height)});
            break;
        // Right and bottom are distances from the far edges: in a client area 800 wide, a view at
        // left 200 with width 590 gets `right: 10px`. With no fixed width or height, it grows
        // along with the form.
        case TComponentKind::View:
            // It fills the window beside the groups, keeping its margins.
            layout += Rule(id, {left, top, "right: " + Px(ClientWidth - place.Left - place.Width),
                                "bottom: " + Px(ClientHeight - place.Top - place.Height)});
            break;
        case TComponentKind::Image:
            break; // its size is the picture's, shown at whole device pixels by the script
        default:
            layout +=
                Rule(id, {left, top, "width: " + Px(place.Width), "height: " + Px(place.Height)});
        }
    }
    return layout;
}

std::string ComponentsJson() {
    std::string json = "{\n  \"components\": [\n";
    bool first = true;
    for (const TComponent& component : Components()) {
        const TComponentPlace& place = component.Place;
        // The separator goes before every component but the first, as JSON allows no comma after
        // the last.
        json += std::string(first ? "" : ",\n") +
                "    {\"kind\": " + Quoted(KindNames[static_cast<int>(component.Kind)]) +
                ", \"name\": " + Quoted(component.Name) +
                ", \"parent\": " + Quoted(component.Parent) + ", \"place\": [" +
                std::to_string(place.Left) + ", " + std::to_string(place.Top) + ", " +
                std::to_string(place.Width) + ", " + std::to_string(place.Height) +
                "], \"text\": " + Quoted(component.Text) +
                ", \"tabOrder\": " + std::to_string(component.TabOrder) +
                ", \"spoken\": " + Quoted(component.Spoken) +
                ", \"help\": " + Quoted(component.Help) + "}";
        first = false;
    }
    // TabChain gives components, but the JSON lists only their names, so these are collected first
    // for JsonList.
    std::vector<std::string_view> chain;
    const std::vector<const TComponent*> tabChain = TabChain();
    chain.reserve(tabChain.size());
    for (const TComponent* component : tabChain) {
        chain.push_back(component->Name);
    }
    return json + "\n  ],\n  \"tabChain\": " + JsonList(chain) +
           ",\n  \"startBoxes\": " + JsonList(StartBoxNames()) +
           ",\n  \"runningValueBoxes\": " + JsonList(RunningValueBoxNames()) +
           ",\n  \"meanPeriodBox\": " + Quoted(MeanPeriodBoxName) + "\n}\n";
}
