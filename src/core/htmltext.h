#ifndef CORE_HTMLTEXT_H
#define CORE_HTMLTEXT_H

#include <QString>

// Plain text from the bits of HTML that online services put into their values. A rich-text
// document is no use here: it turns an image or an object into a placeholder character and a
// line or block into a separator character, which would then be stored as text. Any thread.
class HtmlText
{
public:
    // Tags and comments dropped with the content of scripts and style sheets, character
    // references decoded (numbers, and the names of HTML 4 and "apos"), white space collapsed
    // to single blanks as a browser shows it (a line break or a block boundary is one blank, a
    // no-break space a plain blank), trimmed. Nothing stands in for an element. A '<' that opens
    // no tag, a reference that is not one and a tag never closed (dropped to the end) follow
    // what browsers do.
    static QString toPlainText(const QString &html);

    // True when the text holds something a rich-text reader takes for a tag, a comment or a
    // declaration: '<' followed by a letter, '/', '!' or '?', with a '>' further on.
    static bool hasMarkup(const QString &text);

    // A tool tip that shows text from outside the program (a list, a service, a peer, an imported
    // file) as the text it is. Qt draws a tool tip as rich text when its first line looks like
    // markup (Qt::mightBeRichText): such a text comes back escaped as rich text, its line breaks
    // kept; any other comes back unchanged, so that it looks as before.
    static QString plainToolTip(const QString &text);
};

#endif // CORE_HTMLTEXT_H
