/*
 * Brings supplier replies, order files and supplier lists in XML into the quotation on screen and
 * the supplier registry. Except for the answer format, which RespostaBionexo parses, files are
 * read as lines of text: a tag is recognised on its line and Valor cuts out what it holds, so the
 * layout of lines matters. For a quote, localizaItem must first move to the quotation's line, and
 * gravaCotacao then writes to the quotes under it; arquivoOrdem changes the lines themselves
 * instead. Nothing here takes back rows already posted when an import stops midway, which is why
 * several formats check the file before writing.
 */
#include "purchasing/ImportacaoBionexo.h"

#include "base/Recusa.h"
#include "core/FuncoesTexto.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "impressora/Cp1252.h"
#include "purchasing/TCad_Pedido.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

using Kind = Prompter::Kind;

const QString kFiltro = QStringLiteral("Arquivo XML (*.xml)");

// Asked for at each use and not kept, so the prompter in force at that moment gets the message.
Prompter &p()
{
    return Prompter::current();
}

// The element name stands right after the line's first character ("CNPJ" in "<CNPJ>").
bool temNome(const QString &t, QStringView nome)
{
    // Position 0 is skipped without being looked at. A closing tag does not match, because its
    // slash stands where the name should begin.
    if (t.size() < nome.size() + 1 || QStringView(t).mid(1, nome.size()) != nome)
        return false;
    if (t.size() == nome.size() + 1)
        return true;
    // The name must end here, so that Quantidade is not taken for a longer name such as
    // Quantidade_Minima. A bracket or a blank before attributes ends it.
    const QChar c = t.at(nome.size() + 1);
    return !(c.isLetterOrNumber() || c == u'_');
}

// The index of the first line from `de` whose trimmed text is `fecho`; -1 when none.
int fechamento(const QStringList &l, int de, const QString &fecho)
{
    // The closing tag has to stand alone on its line; only blanks around it are forgiven.
    for (int i = de; i < l.size(); ++i)
        if (l.at(i).trimmed() == fecho)
            return i;
    return -1;
}

void semFechamento(const QString &bloco, int linha)
{
    p().warning(QStringLiteral("O bloco %1 da linha %2 não tem a linha de fechamento e foi ignorado.")
                    .arg(bloco)
                    .arg(linha + 1));
}

// Truncated to the width of its column.
QString coluna(const QString &v, int largura)
{
    return v.left(largura);
}

// The file's text with its line ends as "\n" (see LeLinhas).
QString textoDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        recusa(Kind::Error, QStringLiteral("Não foi possível ler o arquivo %1:\r%2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    QString texto;
    // Only a byte order mark selects a Unicode encoding. Without one the bytes are read as
    // Windows-1252, whatever encoding the XML declaration names.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder d(*bom);
        texto = d(bytes);
        // A mark still present after decoding would become part of the first line's text.
        if (texto.startsWith(QChar(0xFEFF)))
            texto.remove(0, 1);
    } else {
        texto = Cp1252::decodifica(bytes);
    }
    // Pairs go first. If single carriage returns were replaced before them, each pair would become
    // two line ends, and the added blank lines would upset the formats that look for a value a
    // fixed number of lines away.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    return texto;
}

// A final line end gives split an empty last piece, which is not a line: a text of two lines, both
// ended, splits into three pieces and returns two. An empty text returns an empty list.
QStringList linhasDoTexto(const QString &texto)
{
    QStringList l = texto.split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace

ImportacaoBionexo::ImportacaoBionexo(TCad_Pedido &cotacao, TDados &dados) : m_cot(cotacao), m_dados(dados)
{
    // Gives the overload that takes a path a format to go by, even when the command with the file
    // dialog has not run.
    BionexoXtr = LeParametroEmpresa(QStringLiteral("BIONEXOXTR")).trimmed().toUpper();
}

QStringList ImportacaoBionexo::LeLinhas(const QString &arquivo)
{
    return linhasDoTexto(textoDoArquivo(arquivo));
}

// The text between the first closing bracket and the next opening one. Without a closing bracket
// the result is empty; when the element does not end on this line, the rest of the line is
// returned. Blanks and character entities stay as they are written in the file.
QString ImportacaoBionexo::Valor(const QString &linha)
{
    const int a = linha.indexOf(u'>');
    if (a < 0)
        return {};
    const int f = linha.indexOf(u'<', a + 1);
    return f < 0 ? linha.mid(a + 1) : linha.mid(a + 1, f - a - 1);
}

std::optional<Decimal> ImportacaoBionexo::Numero(const QString &texto)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    return Decimal::parse(t);
}

// As Numero, but a text that is no number is refused instead of returned as nothing. Empty text is
// refused too, so callers test for it where the value may be missing. The last line relies on
// recusa not returning.
Decimal ImportacaoBionexo::numero(const QString &texto) const
{
    const auto n = Numero(texto);
    if (!n)
        recusa(Kind::Error, QStringLiteral("'%1' não é um valor numérico válido.").arg(texto.trimmed()));
    return *n;
}

QString ImportacaoBionexo::escolheArquivo() const
{
    return p().openFileName(QStringLiteral("Abrir"), kFiltro);
}

// The supplier's key, or 0 when none has this number, which callers use as false. The text is
// compared with CGC exactly as given, so callers strip punctuation where their file has it.
qint64 ImportacaoBionexo::fornecedor(const QString &cnpj) const
{
    // Asked of the database, a blank number could match a supplier registered without one.
    if (cnpj.trimmed().isEmpty())
        return 0;
    Query q(m_dados.sgbd().TransZelva());
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO WHERE CGC = :CGC"));
    q.setParam(QStringLiteral("CGC"), cnpj);
    q.open();
    return q.eof() ? 0 : q.field(0).asLargeInt();
}

// Makes the quotation's line with this code the current one and opens its quotes. A true result is
// the precondition of gravaCotacao, which writes under the current line.
bool ImportacaoBionexo::localizaItem(const char *campo, const QString &codigo)
{
    Dataset &itens = m_cot.PedidoItem;
    if (codigo.isEmpty() || !itens.active())
        return false;
    QVariant chave = codigo;
    // CODIGOMM is searched as a number, so a code that is no whole number cannot be in the list.
    // Other columns are compared as text.
    if (qstrcmp(campo, "CODIGOMM") == 0) {
        bool ok = false;
        const qint64 n = codigo.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        chave = n;
    }
    if (!itens.locate(QLatin1String(campo), chave))
        return false;
    m_cot.AbreCotacoes();
    return true;
}

// Writes one supplier's quote under the line localizaItem has just selected.
void ImportacaoBionexo::gravaCotacao(const Cotacao &c)
{
    Dataset &v = m_cot.Vinculo;
    // A supplier quotes a line of this quotation once: the same reply read again, or a newer
    // one, updates its quote instead of adding another that the order would take as well.
    if (v.locate(QStringLiteral("FORNECEDOR;PEDIDO"), {c.fornecedor, m_cot.CotacaoMostrada()}))
        v.edit();
    else
        v.append();
    try {
        v.fieldByName("FORNECEDOR").setValue(c.fornecedor);
        // Values the file did not bring are left alone, so when an existing quote is updated its
        // earlier reference, unit or quantity survives. The price is written every time.
        if (c.referencia)
            v.fieldByName("REFERENCIA").setValue(coluna(*c.referencia, 15));
        if (c.apr)
            v.fieldByName("APR").setValue(coluna(*c.apr, 12));
        if (c.qtde)
            v.fieldByName("QTDE").setValue(QVariant::fromValue(*c.qtde));
        v.fieldByName("PRECO").setValue(QVariant::fromValue(c.preco));
        v.post();
    } catch (...) {
        // Drops the half-filled row before the error goes on, so the screen's dataset is not left
        // in the middle of an edit.
        if (v.isEditing())
            v.cancel();
        throw;
    }
}

// Registers a supplier from column names and values and returns its key. When the CriaFornecedor
// hook is set, it does the whole job instead of the dataset.
qint64 ImportacaoBionexo::criaFornecedor(const QVariantMap &colunas)
{
    if (CriaFornecedor)
        return CriaFornecedor(colunas);
    Dataset &c = m_cot.CADASTRO;
    if (!c.active())
        c.open();
    c.append();
    try {
        for (auto it = colunas.begin(); it != colunas.end(); ++it)
            c.fieldByName(it.key()).setValue(it.value());
        c.post();
    } catch (...) {
        if (c.isEditing())
            c.cancel();
        throw;
    }
    // Asked for after the post, once the new row has been written.
    return c.postedValue(QStringLiteral("FORNECEDOR")).toLongLong();
}

// ---- "Importar XML bionexo"

void ImportacaoBionexo::ImportarXMLBionexo()
{
    // Read again at each command, so a changed parameter counts without reopening the screen.
    BionexoXtr = LeParametroEmpresa(QStringLiteral("BIONEXOXTR")).trimmed().toUpper();
    const QString arquivo = escolheArquivo();
    if (!arquivo.isEmpty())
        ImportarXMLBionexo(arquivo);
}

void ImportacaoBionexo::ImportarXMLBionexo(const QString &arquivo)
{
    m_cot.MudaSomenteDessaCotacao(true);
    // F is the order file and N the answer file; any other value, empty included, means the file
    // of suppliers and items.
    if (BionexoXtr == u"F") {
        // The text is kept whole because it is needed twice: for the XML check and, split into
        // lines, for the import.
        const QString texto = textoDoArquivo(arquivo);
        // Read by its lines, the order file is still an XML document: a file that is not one
        // is refused as the answer file is, rather than yielding nothing without a word.
        if (const QString erro = RespostaBionexo::ErroXml(texto); !erro.isEmpty())
            recusa(Kind::Error, erro);
        formatoOrdem(linhasDoTexto(texto));
    } else if (BionexoXtr == u"N")
        formatoResposta(arquivo);
    else
        formatoFornecedoresItens(LeLinhas(arquivo));
}

void ImportacaoBionexo::formatoOrdem(const QStringList &l)
{
    // Returns the value at a fixed place, but only if that line lies inside the block and starts
    // with the expected tag. A product with a line missing therefore gets no value, instead of a
    // neighbour's.
    auto linhaCom = [&](int i, int fim, const char *tag) -> std::optional<QString> {
        if (i >= fim)
            return std::nullopt;
        const QString t = l.at(i).trimmed();
        if (!t.startsWith(QLatin1String(tag)))
            return std::nullopt;
        return Valor(t);
    };
    for (int i = 1; i < l.size(); ++i) {
        if (l.at(i).trimmed() != u"<Ordem_Compra>")
            continue;
        const int fim = fechamento(l, i + 1, QStringLiteral("</Ordem_Compra>"));
        if (fim < 0) {
            semFechamento(QStringLiteral("<Ordem_Compra>"), i);
            return;
        }
        QString cnpj;
        for (int k = i + 1; k < fim; ++k) {
            const QString t = l.at(k).trimmed();
            if (t.startsWith(u"<Cd_Fornecedor>")) {
                // The opening tag is 15 characters long, so the 14 after it are the tax number,
                // without punctuation.
                cnpj = t.mid(15, 14);
                // An unknown supplier ends the whole import, not just its block; quotes recorded
                // for earlier products remain.
                if (!fornecedor(cnpj)) {
                    p().information(QStringLiteral("O fornecedor não existe, por favor verificar no cadastro CNPJ:") + cnpj);
                    return;
                }
            } else if (t.startsWith(u"<Cd_Produto>")) {
                const QString codigo = Valor(t);
                // Unit, quantity and price are expected 4, 6 and 8 lines below the code: with the
                // code at index 20 they are looked for at 24, 26 and 28.
                const auto unidade = linhaCom(k + 4, fim, "<Ds_Unidade_Compra>");
                const auto qtde = linhaCom(k + 6, fim, "<Qt_Produto>");
                const auto preco = linhaCom(k + 8, fim, "<Vl_Preco_Produto>");
                // While no supplier line has been met in this block, the number is empty, the
                // lookup gives 0 and the product is passed over.
                const qint64 forn = fornecedor(cnpj);
                if (!forn || !localizaItem("CODPUBLICO", codigo))
                    continue;
                Cotacao c;
                c.fornecedor = forn;
                c.referencia = unidade;
                if (qtde)
                    c.qtde = numero(*qtde);
                if (preco) {
                    QString texto = *preco;
                    // Numero wants a decimal comma: 12.50 becomes 12,50. Only the first point is
                    // changed, so a text with two of them is refused and not misread.
                    if (const int ponto = texto.indexOf(u'.'); ponto >= 0)
                        texto[ponto] = u',';
                    c.preco = numero(texto);
                }
                gravaCotacao(c);
            }
        }
        // The loop goes on after the closing line, so the block's contents are not looked at
        // again.
        i = fim;
    }
}

void ImportacaoBionexo::formatoResposta(const QString &arquivo)
{
    if (!Resposta.Le(arquivo))
        recusa(Kind::Error, Resposta.Erro);
    // The setting decides which code the file's products carry: the public one or the product's
    // own number.
    const char *chave = m_cot.PadraoSede ? "CODPUBLICO" : "CODIGOMM";
    for (const RespostaBionexo::Artigo &a : std::as_const(Resposta.Artigos)) {
        if (!localizaItem(chave, a.codProduto)) {
            p().warning(QStringLiteral("Produto Codigo: ") + a.codProduto + QStringLiteral(" não encontrado no pedido"));
            continue;
        }
        for (const RespostaBionexo::Resposta &r : a.respostas) {
            const QString cnpjArquivo = r.colunas.primeira();
            QString cnpj = cnpjArquivo;
            // Punctuation is taken off for the search only; the messages show the number as the
            // file has it.
            cnpj.remove(u'.').remove(u'/').remove(u'-');
            const qint64 forn = fornecedor(cnpj.trimmed());
            if (!forn) {
                // Yes stops the import and leaves what is already recorded; no passes over this
                // one answer, and the question returns with the next answer from an unknown
                // supplier.
                if (p().confirm(QStringLiteral("Fornecedor CNPJ: ") + cnpjArquivo
                                + QStringLiteral("\rnão está cadastrado. Deseja cancelar a importação para cadastraar")))
                    return;
                continue;
            }
            // In this format the first quote stands: a supplier who already has one on this line
            // is passed over, so reading the same file twice changes nothing.
            if (m_cot.Vinculo.locate(QStringLiteral("FORNECEDOR"), forn))
                continue;
            Decimal preco = numero(r.colunas.valor(QStringLiteral("PRECO_UNITARIO")).replace(u'.', u','));
            // The price may be for a package. The second value of the answer's first extra field
            // is then the divisor: 30.00 with a divisor of 12 is recorded as 2.50. Without the
            // field, or with a blank one, the price stands as given.
            const QString divisor = r.camposExtra.isEmpty() ? QString() : r.camposExtra.first().segunda().trimmed();
            if (!divisor.isEmpty()) {
                const Decimal d = numero(QString(divisor).replace(u'.', u','));
                // Tested before the division; only this answer is lost and the import goes on.
                if (d.isZero()) {
                    p().warning(QStringLiteral("Produto Codigo: %1, fornecedor CNPJ: %2: o divisor do preço é zero; "
                                               "a resposta foi ignorada.")
                                    .arg(a.codProduto, cnpjArquivo));
                    continue;
                }
                preco = preco / d;
            }
            Cotacao c;
            c.fornecedor = forn;
            c.preco = preco;
            gravaCotacao(c);
        }
    }
}

void ImportacaoBionexo::formatoFornecedoresItens(const QStringList &l)
{
    // The 14 digits of a tax number, punctuated or not; empty when it has not 14.
    auto digitos = [](const QString &cnpj) {
        // CGC is searched and stored here as digits alone, so the same supplier is found whether
        // or not the file punctuates the number. The empty result makes both passes skip the
        // entry.
        const QString d = SoDigitos(cnpj);
        return d.size() == 14 ? d : QString();
    };
    // A reply none of whose items is a line of this quotation (another quotation's, or codes
    // that are not the lines' public codes) writes nothing, not even its suppliers, and says so.
    {
        QStringList codigos;
        bool algum = false;
        for (int i = 1; i < l.size(); ++i) {
            if (l.at(i).trimmed() != u"<Item>")
                continue;
            const int fim = fechamento(l, i + 1, QStringLiteral("</Item>"));
            // An item that is never closed is searched to the end of the file, so its code still
            // counts here; the warning about the missing line is left to the second pass.
            for (int k = i + 1; k < (fim < 0 ? l.size() : fim); ++k)
                if (const QString t = l.at(k).trimmed(); temNome(t, u"Cod_Produto")) {
                    const QString codigo = Valor(t).trimmed();
                    codigos << codigo;
                    // Once one code has matched, the list is not searched any more, but the
                    // remaining codes are still collected for the message.
                    algum = algum || (!codigo.isEmpty() && m_cot.PedidoItem.active()
                                      && m_cot.PedidoItem.locate(QStringLiteral("CODPUBLICO"), codigo));
                }
            if (fim < 0)
                break;
            i = fim;
        }
        if (!algum) {
            codigos.removeDuplicates();
            p().warning(QStringLiteral("Nenhum produto do arquivo corresponde a um item da Cotação nº %1 (códigos do "
                                       "arquivo: %2).\rNada foi importado.")
                            .arg(m_cot.CotacaoMostrada())
                            .arg(codigos.isEmpty() ? QStringLiteral("nenhum") : codigos.join(QStringLiteral(", "))));
            return;
        }
    }
    // Pass 1: the supplier list registers the suppliers not yet known.
    for (int i = 1; i < l.size(); ++i) {
        if (l.at(i).trimmed() != u"<Fornecedores>")
            continue;
        const int fim = fechamento(l, i + 1, QStringLiteral("</Fornecedores>"));
        if (fim < 0) {
            semFechamento(QStringLiteral("<Fornecedores>"), i);
            break;
        }
        for (int k = i + 1; k < fim; ++k) {
            if (l.at(k).trimmed() != u"<Fornecedor>")
                continue;
            const int fimF = fechamento(l, k + 1, QStringLiteral("</Fornecedor>"));
            // A closing line beyond the end of the list belongs to a later block, so this supplier
            // is as unclosed as one without any.
            if (fimF < 0 || fimF > fim) {
                semFechamento(QStringLiteral("<Fornecedor>"), k);
                break;
            }
            QString cnpj, minimo, razao;
            for (int j = k + 1; j < fimF; ++j) {
                const QString t = l.at(j).trimmed();
                if (temNome(t, u"CNPJ"))
                    cnpj = Valor(t);
                else if (temNome(t, u"Faturamento_Minimo"))
                    minimo = Valor(t);
                else if (temNome(t, u"Razao_Social"))
                    razao = Valor(t);
            }
            k = fimF;
            const QString d = digitos(cnpj);
            // Suppliers already registered are not changed, whatever the file says of them.
            if (d.isEmpty() || fornecedor(d))
                continue;
            // Only the whole part of the minimum is kept: 1500.75 gives 1500. When it is blank,
            // PEDIDOMIN is left out of the new row.
            const QString inteiro = minimo.section(u'.', 0, 0).trimmed();
            QVariantMap colunas{{QStringLiteral("NOME"), coluna(razao, 56)},
                                {QStringLiteral("FANTASIA"), coluna(razao, 40)},
                                {QStringLiteral("CGC"), d},
                                {QStringLiteral("TIPOPESSOA"), QStringLiteral("J")}};
            if (!inteiro.isEmpty())
                colunas.insert(QStringLiteral("PEDIDOMIN"), QVariant::fromValue(numero(inteiro)));
            criaFornecedor(colunas);
        }
        i = fim;
    }
    // Pass 2: each item is recorded with the supplier and values of its last answer.
    for (int i = 1; i < l.size(); ++i) {
        if (l.at(i).trimmed() != u"<Item>")
            continue;
        const int fim = fechamento(l, i + 1, QStringLiteral("</Item>"));
        if (fim < 0) {
            semFechamento(QStringLiteral("<Item>"), i);
            break;
        }
        // Declared per item, so an element missing from one item is not filled with the value of
        // the item before.
        QString codigo, quantidade, cnpj, embalagem, preco;
        for (int k = i + 1; k < fim; ++k) {
            const QString t = l.at(k).trimmed();
            if (temNome(t, u"Cod_Produto"))
                codigo = Valor(t);
            else if (temNome(t, u"Quantidade"))
                quantidade = Valor(t);
            else if (temNome(t, u"CNPJ"))
                cnpj = Valor(t);
            else if (temNome(t, u"Embalagem"))
                embalagem = Valor(t);
            else if (temNome(t, u"Preco_Unitario"))
                preco = Valor(t);
        }
        i = fim;
        // Suppliers registered by the first pass are found here. An item with a malformed or
        // unknown number is passed over without a message.
        const qint64 forn = fornecedor(digitos(cnpj));
        if (!forn || !localizaItem("CODPUBLICO", codigo))
            continue;
        Cotacao c;
        c.fornecedor = forn;
        c.referencia = embalagem;
        // The quantity may be missing, but the price may not: numero refuses a blank one, and that
        // ends the import.
        if (!quantidade.trimmed().isEmpty())
            c.qtde = numero(quantidade);
        if (const int ponto = preco.indexOf(u'.'); ponto >= 0)
            preco[ponto] = u',';
        c.preco = numero(preco);
        gravaCotacao(c);
    }
}

// ---- "Importar XML Sintese"

void ImportacaoBionexo::ImportarXMLSintese()
{
    const QString arquivo = escolheArquivo();
    if (!arquivo.isEmpty())
        ImportarXMLSintese(arquivo);
}

void ImportacaoBionexo::ImportarXMLSintese(const QString &arquivo)
{
    const QStringList l = LeLinhas(arquivo);
    // Every supplier of the file must be known before anything is written.
    for (int i = 1; i < l.size(); ++i) {
        const QString t = l.at(i).trimmed();
        if (!t.startsWith(u"<Cd_Fornecedor>"))
            continue;
        // Cut by position as in formatoOrdem: 15 characters of tag, then 14 of number.
        const QString cnpj = t.mid(15, 14);
        if (!fornecedor(cnpj)) {
            p().information(QStringLiteral("impossível prosseguir não encontrei o Fornecedor com CNPJ ") + cnpj);
            return;
        }
    }
    // The supplier of the product blocks that follow, until the next supplier line. The file names
    // it once, ahead of its products, so the order of the lines carries meaning.
    qint64 atual = 0;
    for (int i = 1; i < l.size() - 1; ++i) {
        const QString t = l.at(i).trimmed();
        if (t.startsWith(u"<Cd_Fornecedor>")) {
            atual = fornecedor(t.mid(15, 14));
            continue;
        }
        if (t != u"<Produto_Ordem_Compra>")
            continue;
        const int fim = fechamento(l, i + 1, QStringLiteral("</Produto_Ordem_Compra>"));
        if (fim < 0) {
            semFechamento(QStringLiteral("<Produto_Ordem_Compra>"), i);
            break;
        }
        QString codigo, qtde, unidade, preco, marca;
        for (int k = i + 1; k < fim; ++k) {
            const QString b = l.at(k).trimmed();
            if (temNome(b, u"Cd_Produto"))
                codigo = Valor(b);
            else if (temNome(b, u"Qt_Produto"))
                qtde = Valor(b);
            else if (temNome(b, u"Cd_Unidade_Compra"))
                unidade = Valor(b);
            else if (temNome(b, u"Vl_Preco_Produto"))
                preco = Valor(b);
            else if (temNome(b, u"Cd_Marca"))
                marca = Valor(b);
        }
        i = fim;
        // One product missing from the quotation does not stop the import; the user is told and
        // the next block is read.
        if (codigo.isEmpty() || !localizaItem("CODPUBLICO", codigo)) {
            p().information(QStringLiteral("Produto ") + codigo + QStringLiteral(" não encontrado no cadastro"));
            continue;
        }
        Cotacao c;
        c.fornecedor = atual;
        // This format records the brand as the reference and the purchase unit in APR. A blank
        // brand stays unset, so an update keeps the reference already there.
        if (!marca.isEmpty())
            c.referencia = marca;
        c.apr = unidade;
        if (!qtde.trimmed().isEmpty())
            c.qtde = numero(qtde);
        if (const int ponto = preco.indexOf(u'.'); ponto >= 0)
            preco[ponto] = u',';
        c.preco = numero(preco);
        gravaCotacao(c);
    }
    p().information(QStringLiteral("Final de Importação arquivo Simpro"));
}

// ---- "Importar XML Fornecedor": supplier file (FOR_) or order file (OC_)

void ImportacaoBionexo::ImportarXMLFornecedor()
{
    const QString arquivo = escolheArquivo();
    if (!arquivo.isEmpty())
        ImportarXMLFornecedor(arquivo);
}

void ImportacaoBionexo::ImportarXMLFornecedor(const QString &arquivo)
{
    // The kind of file is told by its name alone, with case respected. The whole path is searched,
    // and FOR_ is tried first.
    if (arquivo.contains(u"FOR_"))
        arquivoFornecedores(LeLinhas(arquivo));
    else if (arquivo.contains(u"OC_"))
        arquivoOrdem(LeLinhas(arquivo));
    else
        p().warning(QStringLiteral("Nomenclatura do arquivo inconsistente. Favor selecionar outro arquivo"));
}

// Walks the file with one open row at most: the line with the tax number appends it, the lines
// after it fill columns, and the closing line posts it. While aberto is false, lines are ignored,
// which is how the details of suppliers already registered are passed over.
void ImportacaoBionexo::arquivoFornecedores(const QStringList &l)
{
    Dataset &c = m_cot.CADASTRO;
    if (!c.active())
        c.open();
    auto poe = [&c](const char *campo, const QString &valor, int largura) {
        c.fieldByName(QLatin1String(campo)).setValue(coluna(valor, largura));
    };
    auto texto = [&c](const char *campo) { return c.fieldByName(QLatin1String(campo)).asString(); };
    bool aberto = false;
    try {
        for (int i = 0; i < l.size(); ++i) {
            const QString &t = l.at(i);
            if (t.contains(u"<Nr_CNPJ_Fornecedor>")) {
                // A new number while a row is open means the supplier before was never closed. Its
                // number is read before the cancel, because the row is gone afterwards.
                if (aberto) {
                    const QString anterior = texto("CGC");
                    c.cancel();
                    p().warning(QStringLiteral("O fornecedor CNPJ %1 não tem a linha </Fornecedor> e não foi "
                                               "cadastrado.")
                                    .arg(anterior));
                }
                aberto = false;
                const QString cnpj = Valor(t).trimmed();
                if (!fornecedor(cnpj)) {
                    c.append();
                    poe("CGC", cnpj, 15);
                    aberto = true;
                }
                continue;
            }
            if (!aberto)
                continue;
            const QString v = Valor(t);
            if (t.contains(u"<Nm_Razao_Social>"))
                poe("NOME", v, 56);
            if (t.contains(u"<Nm_Fantasia>"))
                poe("FANTASIA", v, 40);
            if (t.contains(u"<Ds_Email>"))
                poe("EMAIL", v, 100);
            if (t.contains(u"<Tp_Logradouro>"))
                poe("ENDERECO", v, 50);
            // The address grows in the order of the file: the type RUA, the name DAS FLORES and
            // the complement SALA 2 give RUA DAS FLORES SALA 2. It is cut to 50 characters at each
            // step, so what is lost is the end.
            if (t.contains(u"<Nm_Logradouro>") || t.contains(u"<Ds_Complemento_Logradouro>"))
                poe("ENDERECO", texto("ENDERECO") + u' ' + v, 50);
            if (t.contains(u"<Nm_Bairro>"))
                poe("BAIRRO", v, 25);
            if (t.contains(u"<Nm_Cidade>"))
                poe("CIDADE", v, 25);
            if (t.contains(u"<Id_Unidade_Federativa>"))
                poe("UF", v, 2);
            if (t.contains(u"<Nr_Cep>"))
                poe("CEP", v, 8);
            if (t.contains(u"</Fornecedor>")) {
                // The row is written only here, with everything gathered since its number.
                c.post();
                aberto = false;
            }
            // Tested again because the post just above may have closed the row in this same round.
            // The first number goes to TELEFONE; the second goes to TELEFONE2, and so does a
            // further one, in its place.
            if (aberto && t.contains(u"<Tp_Telefone>"))
                poe(texto("TELEFONE").isEmpty() ? "TELEFONE" : "TELEFONE2", v, 11);
        }
    } catch (...) {
        if (c.isEditing())
            c.cancel();
        throw;
    }
    // A supplier block without its closing line is not registered half-filled.
    if (aberto) {
        const QString cnpj = texto("CGC");
        c.cancel();
        p().warning(QStringLiteral("O fornecedor CNPJ %1 não tem a linha </Fornecedor> e não foi cadastrado.").arg(cnpj));
    }
}

// Writes supplier, authorised quantity and price straight into the quotation's lines, not into the
// quotes under them. Two variables steer the walk: atual, the supplier of the current block, empty
// when it is not registered, and editando, true from a product's code to its closing line.
void ImportacaoBionexo::arquivoOrdem(const QStringList &l)
{
    Dataset &itens = m_cot.PedidoItem;
    QString atual;
    bool editando = false;
    // Has to be concluded on both ways out: in the handler, after the pending edit is cancelled,
    // and at the normal end.
    TCad_Pedido::LinhasAdiadas adiadas(m_cot);
    try {
        for (int i = 0; i < l.size(); ++i) {
            const QString &t = l.at(i);
            if (t.contains(u"<Cd_Fornecedor>")) {
                // A product still open when another supplier begins was never closed, so its
                // changes are dropped.
                if (editando)
                    itens.cancel();
                editando = false;
                // The products of a supplier not registered are left as they are, never given
                // to the supplier of the block before.
                const QString cnpj = Valor(t).trimmed();
                const qint64 f = fornecedor(cnpj);
                atual = f ? QString::number(f) : QString();
                if (!f)
                    p().warning(QStringLiteral("O fornecedor CNPJ %1 não está cadastrado; os produtos do seu bloco "
                                               "não foram alterados.")
                                    .arg(cnpj));
                continue;
            }
            // Skips the lines before the first supplier and the whole block of an unregistered
            // one.
            if (atual.isEmpty())
                continue;
            if (t.contains(u"<Cd_Produto>")) {
                if (editando)
                    itens.cancel();
                editando = false;
                const QString codigo = Valor(t).trimmed();
                // When the code is not in the quotation, editando stays false, so the product's
                // remaining lines are passed over.
                if (!localizaItem("CODIGOMM", codigo)) {
                    p().warning(QStringLiteral("Código do Produto não Cadastrado ") + codigo);
                    continue;
                }
                itens.edit();
                editando = true;
                continue;
            }
            if (!editando)
                continue;
            // Set at each line after the code, the closing one included, so a product gets its
            // supplier even when it has no quantity or price line.
            itens.fieldByName("FORNECEDOR").setValue(atual.toLongLong());
            // A text that is no number is refused by numero and leaves through the handler below,
            // which drops this line's edit; lines posted before it remain.
            if (t.contains(u"<Qt_Produto>"))
                itens.fieldByName("QTDEAUTORIZ").setValue(QVariant::fromValue(numero(Valor(t))));
            if (t.contains(u"<Vl_Preco_Produto>"))
                itens.fieldByName("VALOR").setValue(QVariant::fromValue(numero(Valor(t))));
            if (t.contains(u"</Produto_Ordem_Compra>")) {
                itens.post();
                editando = false;
            }
        }
    } catch (...) {
        if (itens.isEditing())
            itens.cancel();
        adiadas.conclui();
        throw;
    }
    if (editando) {
        itens.cancel();
        p().warning(QStringLiteral("O último produto do arquivo não tem a linha </Produto_Ordem_Compra> e não foi alterado."));
    }
    adiadas.conclui();
}

// ---- "Importar Fornecedor Bionexo": the marketplace's supplier list

void ImportacaoBionexo::ImportarFornecedorBionexo()
{
    const QString arquivo = escolheArquivo();
    if (!arquivo.isEmpty())
        ImportarFornecedorBionexo(arquivo);
}

// Registers the suppliers of the list that are not yet known and returns how many it added. It
// goes through the file twice: the first round only checks, so a list refused for its format adds
// nobody; the second writes.
int ImportacaoBionexo::ImportarFornecedorBionexo(const QString &arquivo)
{
    const QStringList l = LeLinhas(arquivo);
    Dataset &c = m_cot.CADASTRO;
    if (!c.active())
        c.open();
    // The value of the line `distancia` away from `i` when it carries `tag`.
    auto vizinha = [&l](int i, int distancia, const char *tag) -> std::optional<QString> {
        const int j = i + distancia;
        if (j < 0 || j >= l.size() || !l.at(j).contains(QLatin1String(tag)))
            return std::nullopt;
        return Valor(l.at(j));
    };
    // Removes one occurrence for each character listed, the first it finds. That is why the point
    // is listed twice for a tax number, which has two. A phone written (11) 2222-3333 becomes
    // 1122223333.
    auto semPrimeiros = [](QString s, std::initializer_list<QChar> tira) {
        for (QChar ch : tira)
            if (const int k = s.indexOf(ch); k >= 0)
                s.remove(k, 1);
        return s;
    };
    auto poe = [&c](const char *campo, const QString &valor, int largura) {
        c.fieldByName(QLatin1String(campo)).setValue(coluna(valor, largura));
    };
    // A file that is not the marketplace's supplier list, or one with a supplier cut short,
    // is refused whole: counting "0 Fornecedores" would read as a list of known suppliers.
    int registros = 0;
    for (int i = 0; i < l.size(); ++i) {
        if (!l.at(i).contains(u"<CNPJ>"))
            continue;
        ++registros;
        const QString cnpj = semPrimeiros(Valor(l.at(i)), {u'/', u'-', u'.', u'.'}).trimmed();
        // In this list the company's name stands on the line just above the tax number, and it is
        // required; the other details may be missing.
        const auto razao = vizinha(i, -1, "<Razao_Social>");
        if (cnpj.isEmpty() || !razao || razao->trimmed().isEmpty()) {
            p().warning(QStringLiteral("O arquivo \"%1\" não está no formato da lista de fornecedores do Bionexo: "
                                       "o fornecedor da linha %2 não tem CNPJ ou Razão Social.\rNenhum fornecedor foi "
                                       "importado.")
                            .arg(QDir::toNativeSeparators(arquivo))
                            .arg(i + 1));
            return 0;
        }
    }
    if (registros == 0) {
        p().warning(QStringLiteral("O arquivo \"%1\" não traz nenhum fornecedor (nenhuma linha <CNPJ>): não é uma "
                                   "lista de fornecedores do Bionexo.\rNenhum fornecedor foi importado.")
                        .arg(QDir::toNativeSeparators(arquivo)));
        return 0;
    }
    int incluidos = 0;
    try {
        for (int i = 0; i < l.size(); ++i) {
            if (!l.at(i).contains(u"<CNPJ>"))
                continue;
            // Cleaned exactly as in the checking round, so both rounds judge the same text.
            const QString cnpj = semPrimeiros(Valor(l.at(i)), {u'/', u'-', u'.', u'.'}).trimmed();
            // Suppliers already registered are neither changed nor counted.
            if (cnpj.isEmpty() || fornecedor(cnpj))
                continue;
            c.append();
            poe("CGC", cnpj, 15);
            c.fieldByName("GRUPOFORNEC").setValue(27);
            if (const auto razao = vizinha(i, -1, "<Razao_Social>")) {
                poe("NOME", razao->toUpper(), 56);
                poe("FANTASIA", razao->left(40).toUpper(), 40);
            }
            // The details are looked for at fixed distances below the number: 1, 2, 3, 4, 6, 9 and
            // 10 lines. A line that does not carry its tag at that place leaves the column unset,
            // so a shifted block loses details but does not mix them up.
            if (const auto v = vizinha(i, 1, "<Inscricao_Estadual>"))
                poe("ESTADUAL", *v, 13);
            if (const auto v = vizinha(i, 2, "<CEP>"))
                poe("CEP", semPrimeiros(*v, {u'.', u'-'}), 8);
            if (const auto v = vizinha(i, 3, "<Logradouro>"))
                poe("ENDERECO", v->toUpper(), 50);
            if (const auto v = vizinha(i, 4, "<Cidade>"))
                poe("CIDADE", v->toUpper(), 25);
            if (const auto v = vizinha(i, 6, "<Estado_Sigla>"))
                poe("UF", v->toUpper(), 2);
            if (const auto v = vizinha(i, 9, "<Telefone>"))
                poe("TELEFONE", semPrimeiros(*v, {u'(', u')', u'-', u' '}), 11);
            if (const auto v = vizinha(i, 10, "<Fax>"))
                poe("TELEFONE2", semPrimeiros(*v, {u'(', u')', u'-', u' '}), 11);
            c.post();
            ++incluidos;
        }
    } catch (...) {
        // Only the supplier being filled is dropped; those posted in earlier rounds remain, and
        // the count is not shown.
        if (c.isEditing())
            c.cancel();
        throw;
    }
    p().information(QStringLiteral("Final da Importação do Arquivo XML\rForam incluidos %1 Fornecedores").arg(incluidos));
    return incluidos;
}
