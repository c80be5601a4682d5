/*
 * Reads an NF-e XML file and turns it into a stock entry, registering on the way the supplier and
 * the products the database lacks. AbreArquivo fills Nota and the EXISTE marks and sets
 * ImportarHabilitado; ImportarNfeClick then checks the user's right, the addressee and duplicates,
 * leaves the writing to importaEntrada and linha, and at the end moves the file with arquiva. Two
 * transactions run side by side: the entry is one unit on m_trZelva, written through a
 * TCad_Entrada, while suppliers and products are confirmed one by one on m_trCadastros and so
 * outlast an entry that is rolled back.
 */
#include "receiving/TImportaNFe.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "receiving/TCad_Entrada.h"
#include "ui/AcoesCadastro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString ErroPasta = QStringLiteral("Erro ao acessar a pasta nfe\\importada, dentro da pasta do sistema. Favor "
                                         "verificar a existencia da pasta, se não existir crie");

// Items without a barcode say so in the barcode tag ("SEM GTIN" from layout 4.00 on, or
// nothing): such a text is no product's barcode, and searching for it would pick any product
// registered with it (or with an empty barcode) for every such item.
bool semCodigoBarras(const QString &ean)
{
    // The text is trimmed and compared without regard to case, so " sem gtin " counts as no
    // barcode just as an empty tag does.
    const QString t = ean.trimmed();
    return t.isEmpty() || t.compare(QStringLiteral("SEM GTIN"), Qt::CaseInsensitive) == 0;
}

// Without a system context the text is empty, and fornecedor() then records user 0, since toInt()
// of an empty text gives 0.
QString usuario()
{
    return ContextoSistema::existe() ? ContextoSistema::atual().UsuarioEmUso : QString();
}

// Without a system context a parameter reads as empty, so the tests against "S" come out false:
// fornecedor() sets no withholding and entradaDoNumero() keeps its check on.
QString parametro(const QString &nome)
{
    return ContextoSistema::existe() ? LeParametroEmpresa(nome).trimmed() : QString();
}

// Text columns keep what fits, as the registers' boxes do.
QString cabe(const QString &texto, int largura)
{
    return texto.left(largura);
}

} // namespace

// The second transaction is opened on the same database as the one received, so confirming a
// supplier or product there does not confirm an entry still being written on m_trZelva.
TImportaNFe::TImportaNFe(Transaction &trZelva, QObject *parent)
    : QObject(parent), m_trZelva(trZelva), m_trCadastros(std::make_unique<Transaction>(trZelva.database()))
{
}

// The system context and its sgbd must be set up before this constructor runs, because the
// transaction is taken from them.
TImportaNFe::TImportaNFe(QObject *parent) : TImportaNFe(ContextoSistema::atual().sgbd->TransZelva(), parent)
{
}

TImportaNFe::~TImportaNFe()
{
    // The statements and the entry go before the registers' transaction, which then ends
    // holding nothing: each register's write was confirmed or rolled back by its own unit.
    m_porCodigoBarras.reset();
    m_entrada.reset();
}

// Loads the two choice lists and preselects the first row of each. The lists are cleared first, so
// a second call reloads them instead of doubling the rows.
void TImportaNFe::FormCreate()
{
    Classes.clear();
    Grupos.clear();
    Query c(m_trZelva);
    c.setSql(QStringLiteral("SELECT CLASSE, NOME FROM CLASSES ORDER BY CLASSE"));
    for (c.open(); !c.eof(); c.next())
        Classes.append({c.value(0), c.value(1).toString()});
    Query g(m_trZelva);
    g.setSql(QStringLiteral("SELECT A_GRUPO, A_NOME FROM GRUPO1 ORDER BY A_GRUPO"));
    for (g.open(); !g.eof(); g.next())
        Grupos.append({g.value(0), g.value(1).toString()});
    // The group for new products comes from CLASSES, not from GRUPO1; produtoDoItem() writes it to
    // PRODUTOS.TIPO. With no classes it stays an empty QVariant, and the product is then
    // registered without a TIPO.
    GrupoInclusao = Classes.isEmpty() ? QVariant() : Classes.first().first;
    SubGrupoInclusao = Grupos.isEmpty() ? QVariant() : Grupos.first().first;
    emit mudou();
}

// The folder is chosen in order: the one named in the ini file, then nfe/importada under the
// program folder, then the same under the executable's folder. A blank ini value counts as not
// set.
QString TImportaNFe::PastaImportadas()
{
    if (ContextoSistema::existe()) {
        const ContextoSistema &ctx = ContextoSistema::atual();
        if (ctx.IniConfig()) {
            const QString pasta = ctx.IniConfig()->readString(QStringLiteral("entrada"), QStringLiteral("pastanfeimportada")).trimmed();
            if (!pasta.isEmpty())
                return pasta;
        }
        if (!ctx.pastaPrograma.isEmpty())
            return QDir(ctx.pastaPrograma).filePath(QStringLiteral("nfe/importada"));
    }
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("nfe/importada"));
}

// Reads from the invoice's header record, not from an item; the item tags are read from each
// Registro in Nota.itens. Callers test the result for emptiness to tell whether the tag was
// filled.
QString TImportaNFe::valor(const char *campo) const
{
    return Nota.nota.value(QString::fromLatin1(campo));
}

// ---------------------------------------------------------------- opening a file

void TImportaNFe::AbrirArquivoClick()
{
    const QString caminho = Prompter::current().openFileName(QStringLiteral("Abrir Arquivo NF-e XML"),
                                                             QStringLiteral("Arquivos XML (*.xml *.XML)"));
    if (!caminho.isEmpty())
        AbreArquivo(caminho);
}

// Returns true when there is an invoice the import button can act on, which includes one that the
// import will refuse as a duplicate. Returns false, after showing the reader's error, when the
// file could not be read.
bool TImportaNFe::AbreArquivo(const QString &caminho)
{
    // The previous invoice is dropped before anything is read, so a file that fails to open leaves
    // the import disabled rather than still pointing at the earlier invoice.
    Arquivo.clear();
    Nota = LeitorNFe::Nota();
    EXISTE.clear();
    ImportarHabilitado = false;
    // An invoice already imported, or whose issuer's number an entry already holds, is told by
    // the import from its header alone: its items, however many, are not read for a refusal.
    const LeitorNFe::Nota cabecalho = LeitorNFe::leArquivo(caminho, LeitorNFe::Parte::Cabecalho);
    // The supplier is looked up with fornecedorDoEmitente(), not fornecedor(), because opening a
    // file must not register anyone. An issuer not yet registered gives 0, which entradaDoNumero()
    // answers with "not found". A header that fails to read skips this branch, and the full read
    // below reports the error.
    if (cabecalho.erro.isEmpty()
        && (!entradaDaChave(cabecalho.nota.value(QStringLiteral("chNFe"))).isEmpty()
            || !entradaDoNumero(cabecalho.nota.value(QStringLiteral("nNF")), fornecedorDoEmitente(cabecalho.nota)).isEmpty())) {
        Arquivo = caminho;
        Nota = cabecalho;
        // The button is enabled even though the invoice is a duplicate: ImportarNfeClick() repeats
        // both lookups, tells the user which entry holds it and, when the key matched, archives
        // the file. EXISTE stays empty here, since no item is looked up.
        ImportarHabilitado = true;
        emit mudou();
        return true;
    }
    const LeitorNFe::Nota lida = LeitorNFe::leArquivo(caminho);
    if (!lida.erro.isEmpty()) {
        emit mudou();
        Prompter::current().message(Prompter::Kind::Error, lida.erro);
        return false;
    }
    Arquivo = caminho;
    Nota = lida;
    marcaExistentes();
    ImportarHabilitado = true;
    emit mudou();
    return true;
}

// EXISTE runs parallel to Nota.itens, one "S" or "N" for each item in the same order, so it has to
// be rebuilt whenever the items or the registered products change. An item without a barcode is
// marked "N".
void TImportaNFe::marcaExistentes()
{
    EXISTE.clear();
    for (const LeitorNFe::Registro &item : std::as_const(Nota.itens))
        EXISTE << (produtoPorCodigoBarras(item.value(QStringLiteral("cEAN"))) ? QStringLiteral("S") : QStringLiteral("N"));
}

// ---------------------------------------------------------------- lookups

QString TImportaNFe::entradaDaChave(const QString &chave)
{
    // An empty key is answered without a query, because comparing CHNFE with an empty text could
    // match an entry that merely has a blank key. An empty result means that no entry was found.
    if (chave.isEmpty())
        return {};
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT NUMERO, CHNFE FROM ENTRA1 WHERE CHNFE = :CHAVE"));
    q.setParam(QStringLiteral("CHAVE"), chave);
    q.open();
    return q.eof() ? QString() : q.value(0).toString();
}

// The entry screen's own check of a new entry's invoice number, made before the import writes
// anything: the same number of the same supplier, unless the company takes one invoice in
// several entries.
QString TImportaNFe::entradaDoNumero(const QString &nNF, qint64 clifor)
{
    const QString numero = nNF.trimmed();
    bool inteiro = false;
    // The check is skipped for an unknown supplier and for a number that is blank, zero or not an
    // integer: "000" and "12A" both convert to 0. The conversion has to come before the test of
    // inteiro, which it sets.
    if (clifor < 1 || numero.isEmpty() || numero.toLongLong(&inteiro) == 0 || !inteiro
        || parametro(QStringLiteral("entranotadividida")) == u"S")
        return {};
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT FIRST 1 NUMERO FROM ENTRA1 WHERE NUMERONF = :NF AND CLIFOR = :F ORDER BY NUMERO"));
    q.setParam(QStringLiteral("NF"), numero);
    q.setParam(QStringLiteral("F"), clifor);
    q.open();
    return q.eof() ? QString() : q.value(0).toString();
}

std::optional<TImportaNFe::ProdutoDoItem> TImportaNFe::produtoPorCodigoBarras(const QString &ean)
{
    if (semCodigoBarras(ean))
        return std::nullopt;
    // The ten barcode columns share the single parameter :C in the WHERE clause, and each is
    // selected next to its own brand column so that the matching pair can be found afterwards.
    QStringList ou, colunas;
    for (int n = 1; n <= 10; ++n) {
        ou << QStringLiteral("CODIGOBARRA%1 = :C").arg(n);
        colunas << QStringLiteral("CODIGOBARRA%1").arg(n) << QStringLiteral("MARCA%1").arg(n);
    }
    // Asked once per item: prepared once.
    if (!m_porCodigoBarras) {
        m_porCodigoBarras = std::make_unique<Query>(m_trZelva);
        m_porCodigoBarras->setSql(QStringLiteral("SELECT FIRST 1 NUMERO, ATIVO, EAN, NCM, MARCA, ")
                                  + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM PRODUTOS WHERE ")
                                  + ou.join(QStringLiteral(" OR ")));
    }
    Query &q = *m_porCodigoBarras;
    // The statement is reused from item to item, so the result of the previous search is closed
    // before the parameter changes.
    q.close();
    q.setParam(QStringLiteral("C"), ean);
    q.open();
    if (q.eof())
        return std::nullopt;
    ProdutoDoItem p;
    // Closes the statement on leaving the method, after the values below have been read from the
    // current row.
    struct Fecha {
        Query &q;
        ~Fecha() { q.close(); }
    } fecha{q};
    p.numero = q.value(0).toLongLong();
    // A product is flagged for reactivation when it is not active and has neither EAN nor NCM.
    // With ATIVO "N" and both blank the flag is true; with an NCM already filled it is false and
    // the import leaves the register as it is.
    p.ativar = q.value(1).toString().trimmed() != u"S" && q.value(2).toString().trimmed().isEmpty()
               && q.value(3).toString().trimmed().isEmpty();
    // The brand that goes with the barcode that matched, else the product's.
    p.marca = q.value(4).toString().trimmed();
    const QString codigo = ean.trimmed();
    // Columns 0 to 4 are the fixed ones, so pair n sits at 3 + 2n and 4 + 2n: CODIGOBARRA1 and
    // MARCA1 are columns 5 and 6, CODIGOBARRA10 and MARCA10 are 23 and 24. Adding a column before
    // the pairs shifts these offsets.
    for (int n = 1; n <= 10; ++n) {
        if (q.value(3 + 2 * n).toString().trimmed() == codigo) {
            const QString propria = q.value(4 + 2 * n).toString().trimmed();
            if (!propria.isEmpty())
                p.marca = propria;
            break;
        }
    }
    return p;
}

// Returns 0 when no register has the issuer's CNPJ. Callers rely on 0 meaning "none": fornecedor()
// goes on to register one, and entradaDoNumero() rejects anything below 1.
qint64 TImportaNFe::fornecedorDoEmitente(const LeitorNFe::Registro &nota)
{
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT FORNECEDOR FROM CADASTRO WHERE CGC = :CGC"));
    q.setParam(QStringLiteral("CGC"), nota.value(QStringLiteral("emit_CNPJ")));
    q.open();
    return q.eof() ? 0 : q.value(0).toLongLong();
}

// Returns the issuer's supplier code, registering the supplier from the invoice when there is
// none. The insert is confirmed on m_trCadastros before returning, so the new supplier remains
// even if the import stops later.
qint64 TImportaNFe::fornecedor()
{
    const QString cnpj = valor("emit_CNPJ");
    if (const qint64 existente = fornecedorDoEmitente(Nota.nota))
        return existente;
    // One parameter drives the whole withholding setup: with "S" the five tax flags become "S" and
    // the rates 1.5 and 5 are filled; otherwise the flags are "N" and the rates are left empty.
    const bool reter = parametro(QStringLiteral("AutoReter")) == u"S";
    const QString sn = reter ? QStringLiteral("S") : QStringLiteral("N");
    UnidadeDeTrabalho unidade(*m_trCadastros);
    Query q(*m_trCadastros);
    q.setSql(QStringLiteral(
        "INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, ESTADUAL, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, TELEFONE, "
        "TIPOFRETE, FANTASIA, CEP, CIDADE, UF, ATIVO, TIPOPESSOA, GRUPOFORNEC, TIPO, CODIGO, A_CODIGO1, IRRF, COFINS, "
        "PIS, CSLL, ISS, TAXAIRRF, TAXAISS) VALUES (0, :NOME, :CGC, :ESTADUAL, :ENDERECO, :NUMERO, :COMPLEMENTO, "
        ":BAIRRO, :TELEFONE, :TIPOFRETE, :FANTASIA, :CEP, :CIDADE, :UF, 'S', 'J', 999, 'F', :USUARIO, :USUARIO, :SN, "
        ":SN, :SN, :SN, :SN, :TAXAIRRF, :TAXAISS) RETURNING FORNECEDOR"));
    q.setParam(QStringLiteral("NOME"), cabe(valor("emit_xNome").toUpper(), 56));
    q.setParam(QStringLiteral("CGC"), cnpj);
    q.setParam(QStringLiteral("ESTADUAL"), cabe(valor("emit_IE"), 13));
    q.setParam(QStringLiteral("ENDERECO"), cabe(valor("enderEmit_xLgr"), 50));
    q.setParam(QStringLiteral("NUMERO"), cabe(valor("enderEmit_nro"), 10));
    q.setParam(QStringLiteral("COMPLEMENTO"), cabe(valor("enderEmit_xCpl"), 40));
    q.setParam(QStringLiteral("BAIRRO"), cabe(valor("enderEmit_xBairro"), 25));
    q.setParam(QStringLiteral("TELEFONE"), cabe(valor("enderEmit_fone"), 11));
    q.setParam(QStringLiteral("TIPOFRETE"), cabe(valor("modFrete"), 3));
    q.setParam(QStringLiteral("FANTASIA"), cabe(valor("xFant"), 40));
    q.setParam(QStringLiteral("CEP"), cabe(valor("enderEmit_CEP"), 8));
    q.setParam(QStringLiteral("CIDADE"), cabe(valor("enderEmit_xMun"), 25));
    q.setParam(QStringLiteral("UF"), cabe(valor("enderEmit_UF"), 2));
    q.setParam(QStringLiteral("USUARIO"), usuario().toInt());
    q.setParam(QStringLiteral("SN"), sn);
    q.setParam(QStringLiteral("TAXAIRRF"), reter ? QVariant::fromValue(Decimal::parse(u"1.5").value()) : QVariant());
    q.setParam(QStringLiteral("TAXAISS"), reter ? QVariant(5) : QVariant());
    // The key the insert returned is the new supplier's, whatever other workstations register.
    const qint64 codigo = q.singleValue().toLongLong();
    unidade.confirma();
    return codigo;
}

// Finds the item's product by barcode or, if the user agrees, registers one. An empty result means
// that the user declined, and importaEntrada() then leaves the item out. An item without a barcode
// cannot be found this way, so the question comes up for it on each import.
std::optional<TImportaNFe::ProdutoDoItem> TImportaNFe::produtoDoItem(const LeitorNFe::Registro &item)
{
    const QString ean = item.value(QStringLiteral("cEAN"));
    if (const auto p = produtoPorCodigoBarras(ean))
        return p;
    const QString nome = item.value(QStringLiteral("xProd"));
    if (!Prompter::current().confirm(QStringLiteral("Produto não cadastrado:") + nome + QStringLiteral("\r")
                                     + QStringLiteral("Você gostaria de Cadastrar o produto automaticamente?")))
        return std::nullopt;
    // With no real barcode both barcode columns are left empty instead of receiving "SEM GTIN",
    // which would otherwise make unrelated products share one code.
    const QString barras = semCodigoBarras(ean) ? QString() : ean.trimmed();
    UnidadeDeTrabalho unidade(*m_trCadastros);
    Query q(*m_trCadastros);
    q.setSql(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, CODPUBLICO, A_NOME, CODIGOBARRA1, EAN, NCM, COD_EMBALAGEM, "
                            "FATOR_DE_ENTRADA, MARCA, TIPO, ATIVO) VALUES (0, :CODPUBLICO, :A_NOME, :BARRA, :EAN, :NCM, "
                            "1, 1, '.', :TIPO, 'S') RETURNING NUMERO"));
    q.setParam(QStringLiteral("CODPUBLICO"), item.value(QStringLiteral("cProd")).left(9));
    q.setParam(QStringLiteral("A_NOME"), nome.left(40).toUpper());
    q.setParam(QStringLiteral("BARRA"), barras.isEmpty() ? QVariant() : QVariant(cabe(barras, 20)));
    q.setParam(QStringLiteral("EAN"), barras.isEmpty() ? QVariant() : QVariant(cabe(barras, 13)));
    q.setParam(QStringLiteral("NCM"), cabe(item.value(QStringLiteral("NCM")), 8));
    // The selected group may be missing or an empty text; both leave TIPO empty, where toInt()
    // would have stored 0.
    q.setParam(QStringLiteral("TIPO"), GrupoInclusao.isValid() && !GrupoInclusao.toString().isEmpty()
                                           ? QVariant(GrupoInclusao.toInt())
                                           : QVariant());
    ProdutoDoItem novo;
    novo.numero = q.singleValue().toLongLong();
    novo.marca = QStringLiteral(".");
    unidade.confirma();
    return novo;
}

// Runs for products that produtoPorCodigoBarras() flagged, whose EAN and NCM are both blank, so
// the invoice's values overwrite nothing. It is confirmed apart from the entry and stays if the
// entry is rolled back.
void TImportaNFe::ativaProduto(qint64 produto, const LeitorNFe::Registro &item)
{
    UnidadeDeTrabalho unidade(*m_trCadastros);
    Query q(*m_trCadastros);
    q.setSql(QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'S', EAN = :EAN, NCM = :NCM WHERE NUMERO = :P"));
    const QString ean = item.value(QStringLiteral("cEAN"));
    q.setParam(QStringLiteral("EAN"), semCodigoBarras(ean) ? QVariant() : QVariant(cabe(ean.trimmed(), 13)));
    q.setParam(QStringLiteral("NCM"), cabe(item.value(QStringLiteral("NCM")), 8));
    q.setParam(QStringLiteral("P"), produto);
    q.exec();
    unidade.confirma();
}

// ---------------------------------------------------------------- import

TCad_Entrada &TImportaNFe::entrada()
{
    // The entry logic is built on the first import and kept for later ones. It works on m_trZelva,
    // the same transaction importaEntrada() opens its unit on, which is what puts its writes
    // inside that unit.
    if (!m_entrada) {
        m_entrada = std::make_unique<TCad_Entrada>(m_trZelva);
        m_entrada->FormCreate();
        m_entrada->FormActivate();
    }
    return *m_entrada;
}

// The order of the checks matters: the right to include and the addressee come before
// fornecedor(), the first call that can write. EntradaImportada is zeroed at the start and set
// again after a successful import, so a refused one leaves 0.
void TImportaNFe::ImportarNfeClick()
{
    if (!ImportarHabilitado)
        return;
    EntradaImportada = 0;
    Prompter &p = Prompter::current();
    // The menu offers the import to every user; what it writes is an entry, so it takes the
    // entry screen's right to include one, before the supplier or a product is registered.
    if (!DireitosDoPrograma(QString::fromLatin1(TCad_Entrada::Programa)).PodeIncluir)
        recusa(Prompter::Kind::Warning, QStringLiteral("O usuário não esta autorizado a Incluir Entrada"));

    QString cnpjEmpresa;
    if (ContextoSistema::existe() && ContextoSistema::atual().dados) {
        Dataset &empresas = ContextoSistema::atual().dados->Empresas();
        if (!empresas.active())
            empresas.open();
        // Both CNPJs are reduced to digits, so a punctuated 12.345 equals a plain 12345. Without a
        // context or a company row the text stays empty.
        if (Field *f = empresas.findField("CNPJ"); f && !empresas.isEmpty())
            cnpjEmpresa = SoDigitos(f->asString());
    }
    const QString destinatario = SoDigitos(valor("dest_CNPJ"));
    // The test for an empty addressee is needed because two empty texts would compare equal and
    // let an invoice without a CNPJ into a company that has none registered.
    if (destinatario.isEmpty() || destinatario != cnpjEmpresa) {
        p.information(QStringLiteral("Atenção CNPJ do destinatário da nota\rnão corresponde ao CNPJ da empresa.\r"
                                     "impossível importar"));
        return;
    }

    const qint64 clifor = fornecedor();

    // Archiving is tried here too, so a file whose entry was saved but whose move failed can be
    // moved by importing it again.
    if (const QString numero = entradaDaChave(valor("chNFe")); !numero.isEmpty()) {
        if (!arquiva()) {
            p.information(ErroPasta);
            return;
        }
        p.information(QStringLiteral("Nota Fiscal já importada para o sistema\rEntrada nº ") + numero);
        return;
    }
    if (const QString numero = entradaDoNumero(valor("nNF"), clifor); !numero.isEmpty()) {
        p.warning(QStringLiteral("Nota Fiscal de Entrada já cadastrada.\rNota de Entrada nº ") + numero);
        return;
    }

    TCad_Entrada &e = entrada();
    // The entry logic is kept between imports and importaEntrada() changes its stock to 1, so the
    // previous stock is saved here and put back on both the success and the failure path.
    const QString estoque = e.NumEstoque;
    qint64 numero = 0;
    try {
        numero = importaEntrada(e, clifor);
    } catch (...) {
        // What the rules refused was told; the entry was rolled back, so the screen leaves it.
        for (Dataset *ds : {&e.Entra3, &e.Entra2, &e.Entra1})
            if (ds->active() && ds->isEditing())
                ds->cancel();
        e.NumEstoque = estoque;
        // Reopening the last entry is a courtesy to the screen. If it fails too, its error is
        // swallowed so that the rethrow below still carries the one that stopped the import.
        try {
            e.AbreEntrada(e.MaiorNumeroEntrada());
            // The products registered on the way stay, and the marks show them.
            marcaExistentes();
            emit mudou();
        } catch (...) {
        }
        throw;
    }
    e.NumEstoque = estoque;
    EntradaImportada = numero;
    // The products the import registered now have the items' barcodes.
    marcaExistentes();
    emit mudou();
    // The entry is already confirmed at this point; a failure to archive changes the message but
    // does not undo the import.
    if (!arquiva()) {
        p.information(ErroPasta);
        return;
    }
    p.information(QStringLiteral("Importado com sucesso!"));
}

// Writes header, lines and instalments as one unit and returns the entry's number. An exception
// before confirma() leaves the unit unconfirmed, and ImportarNfeClick() then cancels the open
// edits and restores the stock.
qint64 TImportaNFe::importaEntrada(TCad_Entrada &e, qint64 clifor)
{
    UnidadeDeTrabalho unidade(m_trZelva);
    e.ActIncluirExecute();
    // Imported entries go to stock 1, whatever stock this copy of the program runs.
    e.NumEstoque = QStringLiteral("1");
    Dataset &h = e.Entra1;
    auto poe = [&h](const char *campo, const QVariant &v) { h.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    poe("CLIFOR", clifor);
    // The receipt date stands in when dEmi is blank, not when it is filled but unreadable; in that
    // case both dates of the entry are left empty.
    QDate emissao = LeitorNFe::data(valor("dEmi"));
    if (valor("dEmi").trimmed().isEmpty())
        emissao = LeitorNFe::data(valor("dhRecbto"));
    poe("DATAENTR", emissao.isValid() ? QVariant(emissao) : QVariant());
    poe("DATA", emissao.isValid() ? QVariant(emissao) : QVariant());
    poe("NUMERONF", cabe(valor("nNF").trimmed(), 15));
    poe("TIPOFRETE", cabe(valor("modFrete"), 3));
    poe("CHNFE", valor("chNFe"));
    poe("STOK", QStringLiteral("1"));
    // The header is saved before the lines because each line carries the entry's number in
    // ENTRADA, and that number is read from the saved header.
    e.ActGravarExecute();
    const qint64 numero = e.NumeroAtual();

    if (!e.Entra2.active())
        e.Entra2.open();
    {
        // Each saved line shows the header's new totals, which would read every line of the
        // entry again as a detail of the header: the lines are read once, after the import.
        Dataset *cabecalho = e.Entra2.master();
        // The detached master is put back by Religa's destructor, so the link returns even when an
        // item is refused halfway. The deferred totals are declared after it and are therefore
        // destroyed first, while the lines are still detached.
        e.Entra2.setMaster(nullptr);
        struct Religa {
            Dataset &linhas;
            Dataset *cabecalho;
            ~Religa() { linhas.setMaster(cabecalho); }
        } religa{e.Entra2, cabecalho};
        // Likewise the header's totals, which each line would sum over every line again.
        TCad_Entrada::TotaisAdiados adiados(e);
        int linhas = 0;
        for (const LeitorNFe::Registro &item : std::as_const(Nota.itens)) {
            // A declined item is skipped, not refused: an invoice with three items and one "No"
            // gives an entry with two lines.
            const std::optional<ProdutoDoItem> produto = produtoDoItem(item);
            if (!produto)
                continue;
            if (produto->ativar)
                ativaProduto(produto->numero, item);
            linha(e, numero, *produto, item);
            ++linhas;
        }
        // Every item answered No: an entry without lines would only hold the invoice's key,
        // and refuse the file's real import later as already done.
        if (linhas == 0)
            recusa(Prompter::Kind::Warning, QStringLiteral("Nenhum produto da Nota Fiscal foi incluído.\r"
                                                           "A Nota Fiscal não foi importada."));
        // Reached when at least one line was saved, and still inside the unit, so the totals are
        // confirmed together with the lines they sum.
        adiados.conclui();
    }

    if (!e.Entra3.active())
        e.Entra3.open();
    for (const LeitorNFe::Registro &dup : std::as_const(Nota.duplicatas)) {
        const QDate vencimento = LeitorNFe::data(dup.value(QStringLiteral("dVenc")));
        const auto v = LeitorNFe::numero(dup.value(QStringLiteral("vDup")));
        // One bad instalment refuses the whole import, header and lines included, rather than
        // leaving an entry whose instalments fall short of the invoice's.
        if (!vencimento.isValid() || !v)
            recusa(Prompter::Kind::Error, QStringLiteral("Duplicata %1 com vencimento ou valor inválido.")
                                              .arg(dup.value(QStringLiteral("nDup"))));
        e.Entra3.append();
        e.Entra3.fieldByName("VENCIMENTO").setValue(vencimento);
        e.Entra3.fieldByName("PREVISAO").setValue(vencimento);
        e.Entra3.fieldByName("VALOR").setAsDecimal(*v);
        e.Entra3.post();
    }
    unidade.confirma();
    // The entry is reopened after the commit and outside the block above, with the lines linked to
    // the header again, so this is where they are read.
    e.AbreEntrada(numero);
    return numero;
}

// Appends one entry line from an invoice item. Amounts go through the numero helper, which refuses
// the import with the item's number and the tag's name instead of storing a wrong value; the
// refusal does not return, so the value can be used without a further test.
void TImportaNFe::linha(TCad_Entrada &e, qint64 entrada, const ProdutoDoItem &produto, const LeitorNFe::Registro &item)
{
    const QString nItem = item.value(QStringLiteral("nItem"));
    auto texto = [&item](const char *campo) { return item.value(QString::fromLatin1(campo)); };
    auto cheio = [&texto](const char *campo) { return !texto(campo).trimmed().isEmpty(); };
    auto numero = [&](const char *campo, int casas = Decimal::Scale) -> QVariant {
        const auto d = LeitorNFe::numero(texto(campo), casas);
        if (!d)
            recusa(Prompter::Kind::Error, QStringLiteral("Item %1 da Nota Fiscal: valor inválido em %2 (\"%3\").")
                                              .arg(nItem, QString::fromLatin1(campo), texto(campo)));
        return QVariant::fromValue(*d);
    };
    // Quantity and price are read before append(), so an invalid one is refused with no line
    // begun. A refusal further down leaves the line in edit, and ImportarNfeClick() cancels it.
    const QVariant quantidade = numero("qCom");
    // The package price keeps the invoice's unit value to six decimals, so the line total
    // agrees with the invoice's vProd; UNITARIO keeps four decimals, as on every entry line.
    const QVariant unitario = numero("vUnCom", Decimal::MaxScale);

    Dataset &l = e.Entra2;
    auto poe = [&l](const char *campo, const QVariant &v) { l.fieldByName(QString::fromLatin1(campo)).setValue(v); };
    l.append();
    poe("ENTRADA", entrada);
    poe("NUMERO", produto.numero);
    if (!produto.marca.isEmpty())
        poe("MARCA", cabe(produto.marca, 30));
    poe("CFOP", cabe(texto("CFOP"), 4));
    poe("EAN", cabe(texto("cEAN"), 13));
    poe("NCM", cabe(texto("NCM"), 8));
    if (cheio("nLote"))
        poe("LOTE", cabe(texto("nLote"), 15));
    if (cheio("dVal"))
        poe("VALIDADE", LeitorNFe::data(texto("dVal")));
    poe("QUANTIDADE", quantidade);
    poe("PRECOCOMPRA", unitario);
    poe("UNITARIO", unitario);

    // A reduced-base group (ICMS20) takes precedence over the full one (ICMS00). When neither has
    // a base, the two columns are not touched.
    if (cheio("ICMS20_vBC")) {
        poe("BASECALCULOICMS", numero("ICMS20_vBC"));
        poe("ALIQUOTAICMS", numero("ICMS20_pICMS"));
    } else if (cheio("ICMS00_vBC")) {
        poe("BASECALCULOICMS", numero("ICMS00_vBC"));
        poe("ALIQUOTAICMS", numero("ICMS00_pICMS"));
    }
    if (cheio("vPIS")) {
        poe("BASEICMSSUB", 0);
        poe("ALIQUOTAICMSSUB", 0);
        poe("VALORICMSSUB", 0);
        poe("PISALIQ_CST", cabe(texto("PISAliq_CST"), 2));
        // Base and rate are optional and left empty when the invoice omits them, while vPIS, the
        // tag that opened this block, has to be a valid number. COFINS below follows the same
        // rule.
        poe("BASECALCULOPIS", cheio("PISAliq_vBC") ? numero("PISAliq_vBC") : QVariant());
        poe("ALIQUOTAPIS", cheio("pPIS") ? numero("pPIS") : QVariant());
        poe("VALORPIS", numero("vPIS"));
    }
    if (cheio("vCOFINS")) {
        poe("COFINSALIQ_CST", cabe(texto("COFINSAliq_CST"), 2));
        poe("BASECALCULOCOFINS", cheio("COFINSAliq_vBC") ? numero("COFINSAliq_vBC") : QVariant());
        poe("ALIQUOTACOFINS", cheio("pCOFINS") ? numero("pCOFINS") : QVariant());
        poe("VALORCOFINS", numero("vCOFINS"));
    }
    // The line's IPI is a rate (the entry's totals add IPI% of the line): the invoice's rate,
    // or its IPI value as a share of the item's value. The value itself would count as a rate
    // and leave the entry's total apart from the invoice's.
    if (cheio("vIPI")) {
        if (cheio("pIPI")) {
            poe("IPI", numero("pIPI"));
        } else {
            // Without a rate it is worked out from the values: an IPI of 5.00 on an item of 200.00
            // gives 5 × 100 / 200 = 2.5. An unreadable vIPI is handed to numero() for its refusal
            // message.
            const auto valor = LeitorNFe::numero(texto("vIPI"));
            const auto base = LeitorNFe::numero(texto("vProd"));
            if (!valor)
                numero("vIPI");
            // A missing or zero item value would mean dividing by nothing, so the rate is left
            // unset in that case.
            if (base && *base != Decimal())
                poe("IPI", QVariant::fromValue((*valor * Decimal(100) / *base).rounded(4, Decimal::Rounding::HalfEven)));
        }
    }
    l.post();
}

// ---------------------------------------------------------------- archive and products

bool TImportaNFe::arquiva()
{
    // Moves the opened file into the archive folder, creating the folder when needed. False means
    // that the folder cannot be used or the copy failed, which callers report with ErroPasta.
    const QString pasta = PastaImportadas();
    QDir dir(pasta);
    if (!dir.exists() && !QDir().mkpath(pasta))
        return false;
    const QFileInfo info(pasta);
    if (!info.isDir() || !info.isWritable())
        return false;
    const QString destino = dir.filePath(valor("chNFe") + QStringLiteral(".xml"));
    // Nothing is left to move if the archive already holds this key or the source is gone, and
    // that counts as success. An archived file is never overwritten.
    if (QFileInfo::exists(destino) || Arquivo.isEmpty() || !QFileInfo::exists(Arquivo))
        return true;
    if (QFile::rename(Arquivo, destino))
        return true;
    // Another file system: copied, then removed.
    if (!QFile::copy(Arquivo, destino))
        return false;
    // The archive copy exists by now, so the result is true whether or not the original could be
    // removed.
    QFile::remove(Arquivo);
    return true;
}

// Completes registered products from the open invoice, matching the item's cProd with CODPUBLICO.
// All the updates form one unit: a failure on one item leaves none of them confirmed.
void TImportaNFe::vBCDblClick()
{
    UnidadeDeTrabalho unidade(*m_trCadastros);
    for (const LeitorNFe::Registro &item : std::as_const(Nota.itens)) {
        const QString codigo = item.value(QStringLiteral("cProd"));
        const QString ean = item.value(QStringLiteral("cEAN")).trimmed();
        const QString ncm = item.value(QStringLiteral("NCM")).trimmed();
        if (!semCodigoBarras(ean)) {
            Query u(*m_trCadastros);
            // The condition on EAN treats NULL, empty and blank alike and limits the update to
            // products without a code, so a value already registered is kept. The NCM update below
            // works the same way.
            u.setSql(QStringLiteral("UPDATE PRODUTOS SET EAN = :EAN WHERE CODPUBLICO = :C AND COALESCE(TRIM(EAN), '') = ''"));
            u.setParam(QStringLiteral("EAN"), cabe(ean, 13));
            u.setParam(QStringLiteral("C"), codigo);
            u.exec();
        }
        if (!ncm.isEmpty()) {
            Query u(*m_trCadastros);
            u.setSql(QStringLiteral("UPDATE PRODUTOS SET NCM = :NCM WHERE CODPUBLICO = :C AND COALESCE(TRIM(NCM), '') = ''"));
            u.setParam(QStringLiteral("NCM"), cabe(ncm, 8));
            u.setParam(QStringLiteral("C"), codigo);
            u.exec();
        }
    }
    unidade.confirma();
}
