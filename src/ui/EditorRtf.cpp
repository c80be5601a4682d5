/*
 * Edits RTF text in a QTextEdit by way of a list of paragraphs: setRtf() parses the value into
 * blocks and formatted runs, and rtf() walks the blocks back into the same structure. Alignment,
 * bullets, bold, italic, underline and font size make the round trip; other formatting is not
 * written out. The toggles act on the selection or on what is typed next, and formato() reports
 * the state at the cursor.
 */
#include "ui/EditorRtf.h"

#include "rtf/TextoRtf.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

namespace {

Qt::Alignment alinhamentoQt(TextoRtf::Alinhamento a)
{
    switch (a) {
    case TextoRtf::Alinhamento::Centro: return Qt::AlignHCenter;
    case TextoRtf::Alinhamento::Direita: return Qt::AlignRight;
    case TextoRtf::Alinhamento::Justificado: return Qt::AlignJustify;
    case TextoRtf::Alinhamento::Esquerda: break;
    }
    return Qt::AlignLeft;
}

TextoRtf::Alinhamento alinhamentoRtf(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return TextoRtf::Alinhamento::Centro;
    if (a & Qt::AlignRight)
        return TextoRtf::Alinhamento::Direita;
    if (a & Qt::AlignJustify)
        return TextoRtf::Alinhamento::Justificado;
    return TextoRtf::Alinhamento::Esquerda;
}

} // namespace

EditorRtf::EditorRtf(QWidget *parent) : QTextEdit(parent)
{
    // Pasting brings in plain text, without formats that rtf() could not write.
    setAcceptRichText(false);
}

void EditorRtf::setRtf(const QString &valor)
{
    // Loading is not an edit: textChanged stays silent, and the earlier blocking state is put back
    // at the end in case the caller had already blocked signals.
    const bool bloqueado = blockSignals(true);
    clear();
    QTextCursor c(document());
    const TextoRtf::Documento doc = TextoRtf::documento(valor);
    for (qsizetype i = 0; i < doc.size(); ++i) {
        const TextoRtf::Paragrafo &p = doc[i];
        QTextBlockFormat bloco;
        bloco.setAlignment(alinhamentoQt(p.alinhamento));
        // clear() leaves one empty block, which takes the first paragraph; inserting a block for
        // it would leave a blank line on top.
        if (i == 0)
            c.setBlockFormat(bloco);
        else
            c.insertBlock(bloco, QTextCharFormat());
        if (p.marcador)
            c.createList(QTextListFormat::ListDisc);
        for (const TextoRtf::Trecho &t : p.trechos) {
            QTextCharFormat f;
            f.setFontWeight(t.negrito ? QFont::Bold : QFont::Normal);
            f.setFontItalic(t.italico);
            f.setFontUnderline(t.sublinhado);
            // Sizes are in half points, 21 being 10.5 pt; 0 leaves the editor's own size, and
            // rtf() gives 0 back for it.
            if (t.tamanho > 0)
                f.setFontPointSize(t.tamanho / 2.0);
            c.insertText(t.texto, f);
        }
    }
    document()->setModified(false);
    blockSignals(bloqueado);
}

QString EditorRtf::rtf() const
{
    TextoRtf::Documento doc;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        TextoRtf::Paragrafo p;
        p.alinhamento = alinhamentoRtf(b.blockFormat().alignment());
        p.marcador = b.textList() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (!fr.isValid())
                continue;
            const QTextCharFormat f = fr.charFormat();
            TextoRtf::Trecho t;
            t.texto = fr.text();
            t.negrito = f.fontWeight() >= QFont::Bold;
            t.italico = f.fontItalic();
            t.sublinhado = f.fontUnderline();
            t.tamanho = f.hasProperty(QTextFormat::FontPointSize) ? qRound(f.fontPointSize() * 2) : 0;
            // Neighbouring fragments of equal format are joined, so that text split by the
            // document comes out as one run.
            if (!p.trechos.isEmpty() && p.trechos.constLast().mesmoFormato(t))
                p.trechos.last().texto += t.texto;
            else
                p.trechos.append(t);
        }
        doc.append(p);
    }
    // Blank paragraphs at the end are dropped, and a text of nothing but blanks gives an empty
    // string instead of an RTF shell.
    while (!doc.isEmpty() && doc.constLast().texto().trimmed().isEmpty())
        doc.removeLast();
    return doc.isEmpty() ? QString() : TextoRtf::deDocumento(doc);
}

void EditorRtf::alternaNegrito()
{
    QTextCharFormat f;
    // The format at the cursor decides for the whole selection, so a mixed selection comes out
    // uniform.
    f.setFontWeight(fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    mergeCurrentCharFormat(f);
}

void EditorRtf::alternaItalico()
{
    QTextCharFormat f;
    f.setFontItalic(!fontItalic());
    mergeCurrentCharFormat(f);
}

void EditorRtf::alternaSublinhado()
{
    QTextCharFormat f;
    f.setFontUnderline(!fontUnderline());
    mergeCurrentCharFormat(f);
}

void EditorRtf::alternaMarcador()
{
    QTextCursor c = textCursor();
    if (QTextList *lista = c.currentList()) {
        const int n = lista->count();
        // Runs backwards because removing an item renumbers those after it.
        for (int i = n - 1; i >= 0; --i)
            if (c.block() == lista->item(i) || (c.hasSelection() && lista->item(i).position() >= c.selectionStart()
                                                && lista->item(i).position() <= c.selectionEnd()))
                lista->remove(lista->item(i));
        // A block taken out of a list keeps the list's indent, which is cleared here to bring it
        // back to the margin.
        QTextBlockFormat b = c.blockFormat();
        b.setIndent(0);
        c.setBlockFormat(b);
    } else {
        c.createList(QTextListFormat::ListDisc);
    }
    emit textChanged();
}

void EditorRtf::alinha(Qt::Alignment a)
{
    setAlignment(a);
    emit textChanged();
}

void EditorRtf::defineTamanho(int pontos)
{
    if (pontos <= 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(pontos);
    mergeCurrentCharFormat(f);
}

EditorRtf::Formato EditorRtf::formato() const
{
    const QTextCursor c = textCursor();
    const QTextCharFormat f = c.charFormat();
    Formato r;
    // Text without a size of its own shows in the editor's font, so that size is reported.
    r.tamanho = f.hasProperty(QTextFormat::FontPointSize) ? qRound(f.fontPointSize()) : qRound(font().pointSizeF());
    r.negrito = f.fontWeight() >= QFont::Bold;
    r.italico = f.fontItalic();
    r.sublinhado = f.fontUnderline();
    r.marcador = c.currentList() != nullptr;
    r.alinhamento = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    return r;
}

void EditorRtf::keyPressEvent(QKeyEvent *e)
{
    // Only keys the screens' toolbars leave free: Ctrl+I prints and Ctrl+E edits there.
    if ((e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::ShiftModifier)) {
        if (e->key() == Qt::Key_B) {
            alternaNegrito();
            return;
        }
        if (e->key() == Qt::Key_U) {
            alternaSublinhado();
            return;
        }
    }
    QTextEdit::keyPressEvent(e);
}
