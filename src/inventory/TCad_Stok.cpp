/*
 * Keeps the register of stock units: one dataset lists ESTOQUE whole and is edited on its current
 * row, and a second one follows it with that stock's shelf locations. The constructor ties dataset
 * events to the methods below, so opening, moving, inserting and saving run them without a direct
 * call from the window. The sort order lives in the dataset's own SQL lines, which Abre resets and
 * OrdenaPor rewrites. The colour travels outside the bound fields: a move loads it into
 * CorSelecionada, and the save writes it back to COR.
 */
#include "inventory/TCad_Stok.h"

#include "inventory/OpcoesLista.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/Generators.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "data/Transaction.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// Declared ahead of kSelectInicial, which copies it, because objects at this scope are initialised
// in order of declaration. The three entries of that list are the select, the ORDER BY and the
// direction; OrdenaPor replaces the last two by index, so their positions must not change.
const QString kOrdemInicial = QStringLiteral("ORDER BY ESTOQUE.ESTOQUE");
// No direction at first (ascending), so the first click on a title sorts ascending.
const QStringList kSelectInicial = {QStringLiteral("select * from ESTOQUE"), kOrdemInicial, QString()};

} // namespace

const QStringList &TCad_Stok::CamposUmCaractere()
{
    static const QStringList campos = {
        QStringLiteral("TIPOSAIDA"), QStringLiteral("TRAVACODBARRA"),   QStringLiteral("ATIVO"),
        QStringLiteral("COMPRA"),    QStringLiteral("PACIENTE"),        QStringLiteral("ALERTADIFERENCA"),
        QStringLiteral("OPME"),      QStringLiteral("RASTREABILIDADE"), QStringLiteral("EXTERNO"),
        QStringLiteral("RASTROMANUAL"),
    };
    return campos;
}

// Both datasets share the TransZelva transaction. Acoes is built on Estoque, so Estoque has to
// stay declared before it in the class.
TCad_Stok::TCad_Stok(TDados &dados, QObject *parent)
    : QObject(parent), Estoque(dados.sgbd().TransZelva(), this), LocalizaProd(dados.sgbd().TransZelva(), this),
      Acoes(Estoque, this), m_dados(dados)
{
    Estoque.setObjectName(QStringLiteral("Estoque"));
    Estoque.setTable(QStringLiteral("ESTOQUE"), QStringLiteral("ESTOQUE"));
    Estoque.selectSql() = kSelectInicial;
    Estoque.setCommitAfterPost(true);
    Estoque.addField(QStringLiteral("CCUSTO")).setRequired(true);
    Estoque.addField(QStringLiteral("ESTOQUE")).setRequired(true);
    instalaRegrasDosCampos();
    Estoque.onNewRecord.add(this, [this](Dataset &ds) { EstoqueNewRecord(ds); });
    Estoque.beforePost.add(this, [this](Dataset &ds) { EstoqueBeforePost(ds); });
    Estoque.afterPost.add(this, [this](Dataset &ds) { EstoqueAfterPost(ds); });
    Estoque.afterScroll.add(this, [this](Dataset &ds) { EstoqueAfterScroll(ds); });
    // Opening goes through the same handler as a move, so colour and locations are also set for
    // the first row, and an empty list gets the default colour.
    Estoque.afterOpen.add(this, [this](Dataset &ds) { EstoqueAfterScroll(ds); });

    LocalizaProd.setObjectName(QStringLiteral("LocalizaProd"));
    LocalizaProd.setTable(QStringLiteral("LOCALIZAPROD"), QStringLiteral("SEQUENCIA"));
    LocalizaProd.setSelectSql(
        QStringLiteral("select * from LOCALIZAPROD\nwhere STOK = :STOK\norder by SEQUENCIA"));
    // Locations are written for good at once: left in the shared transaction they would be
    // lost if the program ended before some other save committed it.
    LocalizaProd.setCommitAfterPost(true);
    LocalizaProd.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_LOCALIZAPROD"));
    LocalizaProd.addField(QStringLiteral("STOK")).setDisplayLabel(QStringLiteral("Estoque"));
    LocalizaProd.addField(QStringLiteral("DESCRICAO")).setDisplayLabel(QStringLiteral("Descrição"));
    LocalizaProd.fieldByName("DESCRICAO").setDisplayWidth(50);
    LocalizaProd.addField(QStringLiteral("RESUMO")).setDisplayLabel(QStringLiteral("Resumo"));
    LocalizaProd.onNewRecord.add(this, [this](Dataset &ds) { LocalizaProdNewRecord(ds); });

    Acoes.textos.editando = QStringLiteral("Editando...");
    Acoes.setVisivel(AcoesCadastro::Excluir, false);
    Acoes.setVisivel(AcoesCadastro::BuscaNome, false);
    Acoes.setVisivel(AcoesCadastro::Auditoria, false);
    Acoes.buscaCodigo = [this] { IrPara(); };
    // The hook is tested when the action runs, not here, because the owner can assign imprimir
    // only after this constructor has finished. With no hook assigned, the action does nothing.
    Acoes.imprimir = [this] {
        if (imprimir)
            imprimir();
    };
    Acoes.cancelar = [this] {
        if (Prompter::current().confirm(QStringLiteral("Cancelar Atualizações no Registro?")))
            Estoque.cancel();
    };

    // Read once per object: a parameter changed later takes effect when the register is built
    // again. Anything but "S" after trimming leaves the locations off.
    QString localiza = QStringLiteral("N");
    LeParametroEmpresa(dados.contexto(), QStringLiteral("localizaProduto"), localiza);
    m_localiza = localiza.trimmed() == u"S";
}

// Some names pass through addField more than once (ESTOQUE, ATIVO, TRAVACODBARRA), so titles and
// handlers need a repeated call to give back the field already there.
void TCad_Stok::instalaRegrasDosCampos()
{
    struct Titulo {
        const char *campo, *titulo;
        int largura;
    };
    static const Titulo titulos[] = {
        {"ESTOQUE", "Cód", 5},         {"A_NOME", "Descrição", 40}, {"COMPRA", "Compra", 7},
        {"PACIENTE", "Paciente", 8},   {"ATIVO", "Ativo", 6},       {"TIPOSAIDA", "Tipo de Saida", 12},
        {"SALDONEGATIVO", "Permitido Saldo Negativo", 22}, {"ANS", "ANS", 15}, {"CNPJ", "C.N.P.J.", 16},
    };
    for (const Titulo &t : titulos) {
        Field &f = Estoque.addField(QString::fromLatin1(t.campo));
        // The titles carry accents and are decoded as UTF-8; the field names are plain ASCII.
        f.setDisplayLabel(QString::fromUtf8(t.titulo));
        f.setDisplayWidth(t.largura);
    }
    for (const QString &nome : CamposUmCaractere()) {
        Estoque.addField(nome).onChange.add(this, [](Field &f) {
            const QString texto = f.asString();
            if (texto.size() > 1)
                f.setAsString(texto.left(1));
        });
    }
    // The new value is not looked at, so assigning "N" sets TRAVACODBARRA to "S" as well. This is
    // how a new record starts with "S" there, since EstoqueNewRecord fills RASTREABILIDADE.
    Estoque.fieldByName("RASTREABILIDADE").onChange.add(this, [this](Field &) {
        Estoque.fieldByName("TRAVACODBARRA").setAsString(QStringLiteral("S"));
    });
    // DATASALDONEGATIVO is looked up by name when the handler runs, so it may be added after this
    // line.
    Estoque.addField(QStringLiteral("SALDONEGATIVO")).onChange.add(this, [this](Field &) {
        Estoque.fieldByName("DATASALDONEGATIVO").setAsDateTime(QDateTime::currentDateTime());
    });
    Estoque.addField(QStringLiteral("DATASALDONEGATIVO"));
    Estoque.addField(QStringLiteral("TRAVACODBARRA"));
}

// Restoring the initial lines drops any order left by OrdenaPor. The open then loads the first
// stock's colour and locations through afterOpen.
void TCad_Stok::Abre()
{
    Estoque.close();
    Estoque.selectSql() = kSelectInicial;
    Estoque.open();
    Ativa();
}

void TCad_Stok::Ativa()
{
    Acoes.setDireitos(DireitosDoPrograma(programa()));
}

int TCad_Stok::usuario() const
{
    return m_dados.VendedorCODIGO();
}

// TIPOEMPRESA "4" decides alone, and the parameter is not read. An empty company dataset, or one
// without that column, falls through to the parameter. A closed dataset is opened here and left
// open.
QString TCad_Stok::CaptionOPME() const
{
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    const Field *tipo = empresa.isEmpty() ? nullptr : empresa.findField("TIPOEMPRESA");
    if (tipo && tipo->asString().trimmed() == u"4")
        return QStringLiteral("Preço Custo");
    QString cps = QStringLiteral("N");
    LeParametroEmpresa(m_dados.contexto(), QStringLiteral("matmedCpsSUS"), cps);
    return cps.trimmed() == u"S" ? QStringLiteral("Preço Custo") : QStringLiteral("OPME");
}

// The code is drawn when the record is begun, so it is already there during editing. The flag
// defaults go through the field rules: SALDONEGATIVO also stamps its date, and RASTREABILIDADE
// also sets TRAVACODBARRA. Only the stock with code 1 starts with COMPRA "S".
void TCad_Stok::EstoqueNewRecord(Dataset &ds)
{
    ds.fieldByName("USER1").setAsInteger(usuario());
    const qint64 codigo = ProximoValorGenerator(QStringLiteral("GEN_ESTOQUE"), &Estoque.database());
    ds.fieldByName("ESTOQUE").setAsInteger(codigo);
    ds.fieldByName("ATIVO").setAsString(QStringLiteral("S"));
    ds.fieldByName("PACIENTE").setAsString(QStringLiteral("S"));
    ds.fieldByName("SALDONEGATIVO").setAsString(QStringLiteral("N"));
    ds.fieldByName("RASTREABILIDADE").setAsString(QStringLiteral("N"));
    ds.fieldByName("RASTROMANUAL").setAsString(QStringLiteral("N"));
    ds.fieldByName("EXTERNO").setAsString(QStringLiteral("N"));
    ds.fieldByName("ALERTADIFERENCA").setAsString(QStringLiteral("N"));
    ds.fieldByName("COMPRA").setAsString(codigo == 1 ? QStringLiteral("S") : QStringLiteral("N"));
}

// COR is text holding a decimal number: the default 0xFF00FF is stored as "16711935". A stock that
// had no colour therefore receives this one on its first save.
void TCad_Stok::EstoqueBeforePost(Dataset &ds)
{
    ds.fieldByName("COR").setAsString(QString::number(CorSelecionada));
}

void TCad_Stok::EstoqueAfterPost(Dataset &)
{
    // Other screens read the stock list of the data module: they see the change at once.
    Dataset &lista = m_dados.Estoque();
    // Reopening runs the query again. The list ends up open even if it was closed before, and its
    // position is not restored here.
    lista.close();
    lista.open();
}

// Starts from the default and replaces it only when COR parses: "255" gives 255, while an empty
// text gives magenta. CorSelecionada is set before the signal, so a listener reading it sees the
// new value. A choice not yet saved is overwritten.
void TCad_Stok::EstoqueAfterScroll(Dataset &ds)
{
    qint64 cor = CorPadrao;
    if (ds.active() && !ds.isEmpty()) {
        bool ok = false;
        const qint64 lida = ds.fieldByName("COR").asString().trimmed().toLongLong(&ok);
        if (ok)
            cor = lida;
    }
    CorSelecionada = cor;
    emit corMudou(cor);
    if (m_localiza)
        recarregaLocalizacao();
}

// A stock still being inserted has no saved locations to look for, so it is treated like an empty
// list: the query opens with -1 in place of a code. The parameter is set between close and open so
// that the new run uses it.
void TCad_Stok::recarregaLocalizacao()
{
    LocalizaProd.close();
    const bool temEstoque = Estoque.active() && !Estoque.isEmpty() && Estoque.state() != Dataset::State::Insert;
    LocalizaProd.setParam(QStringLiteral("STOK"),
                          temEstoque ? Estoque.fieldByName("ESTOQUE").value() : QVariant(-1));
    LocalizaProd.open();
}

// Ties the new location to the stock that is current in the list at that moment.
void TCad_Stok::LocalizaProdNewRecord(Dataset &ds)
{
    ds.fieldByName("STOK").setValue(Estoque.fieldByName("ESTOQUE").value());
}

void TCad_Stok::IrPara()
{
    QString texto;
    if (!Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), texto))
        return;
    IrParaCodigo(texto);
}

// Returns false without moving when the list is closed or the text is empty, zero, negative or too
// large for an int.
bool TCad_Stok::IrParaCodigo(const QString &texto)
{
    bool ok = false;
    const int codigo = TiraCaracteresEspeciais(texto.trimmed()).toInt(&ok);
    if (!ok || codigo <= 0 || !Estoque.active())
        return false;
    return Estoque.locate(QStringLiteral("ESTOQUE"), QVariant(codigo));
}

void TCad_Stok::OrdenaPor(const QString &origem)
{
    // Only a column's name reaches the statement.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*(\\.[A-Za-z_][A-Za-z0-9_$]*)?$"));
    // A column name cannot be bound as a parameter, so it is checked before being joined to the
    // text. "ESTOQUE.A_NOME" passes; "A_NOME DESC" fails on the space and leaves the list as it
    // was.
    if (!nome.match(origem).hasMatch())
        return;
    QStringList &sql = Estoque.selectSql();
    Estoque.close();
    // The direction goes from empty to ASC, then DESC, then ASC again. It belongs to the list and
    // not to a column, so a click on another title continues the alternation.
    sql[2] = sql[2].trimmed().compare(u"ASC", Qt::CaseInsensitive) == 0 ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sql[1] = QStringLiteral("ORDER BY ") + origem;
    Estoque.open();
}

// Adds a PRODSTOK row for each product that has none in the current stock. Existing rows are left
// untouched, so a repeated run adds only what is still absent.
void TCad_Stok::AtivaTodosProdutos()
{
    if (!Estoque.active() || Estoque.isEmpty())
        return;
    const QVariant estoque = Estoque.fieldByName("ESTOQUE").value();
    if (!Prompter::current().confirm(QStringLiteral("Deseja Ativar todos os itens para o estoque\r")
                                     + Estoque.fieldByName("A_NOME").asString()))
        return;
    Transaction &tr = Estoque.transaction();
    Query produtos(tr);
    produtos.setSql(QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P WHERE NOT EXISTS "
                                   "(SELECT 1 FROM PRODSTOK K WHERE K.STOK = :STOK AND K.PRODUTO = P.NUMERO) "
                                   "ORDER BY P.NUMERO"));
    produtos.setParam(QStringLiteral("STOK"), estoque);
    // The codes are read to the end and the query closed before the first insert, because the
    // inserts change the very table its NOT EXISTS looks at.
    QList<qint64> faltam;
    for (produtos.open(); !produtos.eof(); produtos.next())
        faltam << produtos.value(0).toLongLong();
    produtos.close();
    Query insere(tr);
    insere.setSql(QStringLiteral("INSERT INTO PRODSTOK (STOK, PRODUTO, USER1, ATIVO, RESUPRIMENTO, SALDOANTERIOR, "
                                 "PSALDOANT) VALUES (:STOK, :PRODUTO, :USER1, 'S', 0, 0, 0)"));
    // The rows go in together: an error stops the run and leaves the stock as it was, and the
    // next run writes them all.
    UnidadeDeTrabalho unidade(tr);
    for (qint64 produto : faltam) {
        insere.setParam(QStringLiteral("STOK"), estoque);
        insere.setParam(QStringLiteral("PRODUTO"), produto);
        insere.setParam(QStringLiteral("USER1"), usuario());
        insere.exec();
    }
    unidade.confirma();
    Prompter::current().information(QStringLiteral("Processo Concluído"));
}

// Only the first letter is stored, so the texts must keep different initials: here T, A and U.
const QStringList &TCad_Stok::TiposSaida()
{
    static const QStringList tipos = {QStringLiteral("Todos Setores"), QStringLiteral("Apartamento/Enfermaria"),
                                      QStringLiteral("U.T.I.")};
    return tipos;
}

TCad_Stok::Opcoes TCad_Stok::CentrosDeCusto() const
{
    return LeOpcoes(Estoque.transaction(), QStringLiteral("SELECT CCUSTO, A_NOME FROM CCUSTO ORDER BY A_NOME"));
}

TCad_Stok::Opcoes TCad_Stok::Fornecedores() const
{
    return LeOpcoes(Estoque.transaction(), QStringLiteral("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY NOME"));
}

// The running context must already hold its data module, since the pointer is dereferenced at
// once.
TCad_Stok::TCad_Stok(QObject *parent) : TCad_Stok(*ContextoSistema::atual().dados, parent)
{
}
