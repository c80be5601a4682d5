// The request's three datasets, the settings of the screen, what a new request, item or kit
// gets, and the toolbar steps over the header.

#include "requests/TCad_PV.h"
#include "requests/ConfiguracaoPedido.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "documento/FuncoesDocumento.h"
#include "documento/UnidadeDeTrabalho.h"

#include <QRegularExpression>

namespace {

using Kind = Prompter::Kind;

} // namespace

// Builds a product request as a header, PV1, with two detail sets, PV2 and PV3, and hooks in the
// handlers that fill and stamp their rows. The constructor reads the settings first, because
// bdpedido and the tag together decide which transaction the request's datasets stand on; the
// statements and rules are installed after that. Posting the header reopens it through abre by the
// key it was stored under, which also refreshes the attendance data. Detail rows copy their number
// from PV1, so the header has to be stored before them. Cria runs on the finished object, adding
// the toolbar actions and moving to the last request.
TCad_PV::TCad_PV(TDados &dados, int tag, QObject *parent)
    : Documento(PV1, {&PV3, &PV2}, {QStringLiteral("PV1"), QStringLiteral("NUMERO"), QStringLiteral("GEN_PV1")}, parent),
      SessaoDocumento(dados), PV1(dados.sgbd().TransZelva(), this), PV2(dados.sgbd().TransZelva(), this),
      PV3(dados.sgbd().TransZelva(), this), ConteudoKit(dados.sgbd().TransFatura(), PV3, this),
      Lista(dados.sgbd().TransZelva(), this), NotaMed(dados.sgbd().TransFatura(), this), m_tag(tag)
{
    // Cancel shows the request the generator gave last (whoever made it), else the last one
    // reached.
    politica.destino = Politica::Destino::Gerado;
    // Lines belong to a stored request: entering them saves the header first.
    politica.gravaCabecalhoNasLinhas = true;
    textoNaoEncontrado = QStringLiteral("Solicitação não encontrada, ou não disponível pro seu usuário, "
                                        "caso não tenha sido realizada pelo mesmo!");
    tipoNaoEncontrado = Prompter::Kind::Information;
    LeConfiguracao();
    instalaPrescricao();
    // The default is this installation's stock database. Tag 1 with an empty bdpedido also stays
    // here, without an error.
    m_trPedido = &dados.sgbd().TransZelva();
    if (m_tag == 1 && !bdpedido.isEmpty()) {
        // The other installation's databases, on the login config.ini gives them; they carry the
        // same schema as this stock's, so they are read in its dialect.
        Database &zelva = dados.ZelvaExterno();
        // Both external connections belong to the data module, not to this object, so a path and
        // dialect are set only while the connection is closed; one already open is used as it
        // stands.
        Database &fatura = dados.FaturaExterno();
        if (zelva.user().isEmpty())
            throw DataError(QStringLiteral("O banco de dados ZelvaExterno não está configurado"));
        if (!zelva.connected()) {
            zelva.setPath(bdpedido);
            zelva.setDialect(3);
        }
        const QString matmed = LeParametroEmpresa(QStringLiteral("MatMedExterno"));
        // Unlike the missing login above, an empty MatMedExterno raises nothing here: the second
        // external database just gets no path.
        if (!fatura.connected() && !matmed.isEmpty()) {
            fatura.setPath(matmed);
            fatura.setDialect(3);
        }
        m_trPedido = &dados.TransZelvaExterno();
    }
    // The initialiser list put these four on TransZelva before the settings were known, so they
    // are moved now, ahead of any opening. ConteudoKit and NotaMed are left on TransFatura even
    // for the other installation.
    for (Dataset *d : {&PV1, &PV2, &PV3, &Lista})
        d->setTransaction(*m_trPedido);

    PV1.setObjectName(QStringLiteral("PV1"));
    PV1.setSelectSql(QStringLiteral("SELECT * FROM PV1\n"
                                    "WHERE NUMERO = :NUMERO_ABERTO\n"
                                    "ORDER BY NUMERO"));
    PV1.setTable(QStringLiteral("PV1"), QStringLiteral("NUMERO"));
    // No request is selected yet; abre later supplies the number under this same parameter name,
    // so the two spellings must stay equal.
    PV1.setParam(QStringLiteral("NUMERO_ABERTO"), 0);

    PV2.setObjectName(QStringLiteral("PV2"));
    // The LEFT JOIN keeps an item in the list when its product row is missing, with the product
    // columns null. The unit's name comes from a scalar subselect, so MEDIDAS may hold at most one
    // row per UNIDADE or the fetch fails.
    PV2.setSelectSql(QStringLiteral(
        "SELECT PV2.*, P.A_NOME, P.CODIGOMM, P.PODEPACIENTE, P.TIPO,\n"
        "(SELECT M.NOME FROM MEDIDAS M WHERE M.UNIDADE = P.COD_EMBALAGEM) AS NOMEMEDIDA\n"
        "FROM PV2 LEFT JOIN PRODUTOS P ON P.NUMERO = PV2.CODIGO\n"
        "WHERE PV2.NUMERO = :NUMERO\n"
        "ORDER BY PV2.SEQUENCIA"));
    PV2.setTable(QStringLiteral("PV2"), QStringLiteral("SEQUENCIA"));
    // A saved line shows its product's name and unit at once.
    PV2.setRefreshSql(QStringLiteral(
        "SELECT P.A_NOME, P.CODIGOMM, P.PODEPACIENTE, P.TIPO,\n"
        "(SELECT M.NOME FROM MEDIDAS M WHERE M.UNIDADE = P.COD_EMBALAGEM) AS NOMEMEDIDA\n"
        "FROM PV2 LEFT JOIN PRODUTOS P ON P.NUMERO = PV2.CODIGO\n"
        "WHERE PV2.SEQUENCIA = :SEQUENCIA"));
    // The :NUMERO parameter of the statement follows the current PV1 row through this link;
    // nothing in this constructor sets it.
    PV2.setMaster(&PV1);
    PV2.setCommitAfterPost(true);

    PV3.setObjectName(QStringLiteral("PV3"));
    PV3.setSelectSql(QStringLiteral("SELECT * FROM PV3\n"
                                    "WHERE NUMERO = :NUMERO\n"
                                    "ORDER BY SEQUENCIA"));
    PV3.setTable(QStringLiteral("PV3"), QStringLiteral("SEQUENCIA"));
    PV3.setMaster(&PV1);
    PV3.setCommitAfterPost(true);

    Lista.setObjectName(QStringLiteral("ListaPedidos"));
    Lista.setReadOnly(true);

    instalaCabecalho();
    instalaItens();
    instalaRegrasItens();
    instalaRegrasKits();
    instalaGuardas();
}

TCad_PV::~TCad_PV() = default;

qint64 TCad_PV::inteiro(const Field &f)
{
    if (f.isNull())
        return 0;
    bool ok = false;
    const qint64 n = f.asString().trimmed().toLongLong(&ok);
    // The text is tried first, and only when it is not a plain whole number does the decimal
    // conversion decide. " 42 " is trimmed and parsed as 42, while "3.00" fails toLongLong and
    // becomes 3 through asDecimal.
    return ok ? n : f.asDecimal().toInt64();
}

void TCad_PV::LeConfiguracao()
{
    AssinaSolicitacao = LeParametroUsuario(QStringLiteral("AssinarSolicitacao"), QStringLiteral("NADA")).trimmed()
                        == u"S";
    auto le = [](const char *nome) { return LeParametroEmpresa(QLatin1String(nome)).trimmed(); };
    LiberaSaldoMaxporEst = le("LiberaSaldoMaxporEst");
    lancatratamento = le("lancatratamento");
    bdpedido = le("bdpedido");
    SaidaComTratamento = le("SaidaComTratamento");
    NaoModificaPedImpresso = le("NaoModificaPedImpresso");
    SaldoNegPedido = le("SaldoNegPedido");
    ChecarTipoSolcitacaoTrans = le("ChecarTipoSolcitacaoTrans");
    // Cleared first so that a second call does not list the numbers twice.
    CnpjsTecnicoSemMedicacao.clear();
    // Each entry is reduced to its digits and dropped when none remain: "12.345-6, ,78" gives
    // "123456" and "78".
    for (const QString &c : iniMain(false, "cnpjtecnicosemmedicacao").split(u',', Qt::SkipEmptyParts))
        if (const QString digitos = QString(c).remove(QRegularExpression(QStringLiteral("\\D"))); !digitos.isEmpty())
            CnpjsTecnicoSemMedicacao << digitos;
    const QString semConfig = iniMain(false, "semprontuario", QStringLiteral("0"));
    const QString semUsuario = iniMain(true, "semprontuario", QStringLiteral("0"));
    // The general setting rules both flags, the user's own only the panel. With "0" in the general
    // file and "1" in the user's, the list columns stay and the panel is hidden; any other general
    // value hides both.
    ColunasAtendimentoVisiveis = semConfig == u"0";
    PainelAtendimentoVisivel = semConfig == u"0" && semUsuario == u"0";
    TipoEmpresa = TipoEmpresaAtual(m_dados);
    // Needs AssinaSolicitacao from above. Only the right side is upper-cased here, so
    // wPerfilEmpresa must already be in capitals to match. The result is stored, so a later change
    // of PerfilPedidoProprio has no effect until the settings are read again.
    PedidoProprio = !AssinaSolicitacao && !PerfilPedidoProprio.isEmpty()
                    && m_dados.wPerfilEmpresa == PerfilPedidoProprio.toUpper();
}

QString TCad_PV::alterarpedido()
{
    // The kept value also survives another LeConfiguracao, which does not reset it.
    if (!m_alterarPedido)
        m_alterarPedido = LeParametroEmpresa(QStringLiteral("alterarpedido"), QStringLiteral("S")).trimmed();
    return *m_alterarPedido;
}

void TCad_PV::abre(qint64 numero)
{
    // The request is opened before the attendance is read, since the panel's data depends on the
    // header row then current.
    abreDocumento(QStringLiteral("NUMERO_ABERTO"), numero);
    AtualizaAtendimento();
}

// ---------------------------------------------------------------- new rows and their stamps

QString TCad_PV::tipoPadrao(int estoque)
{
    if (ChecarTipoSolcitacaoTrans != u"S")
        return QStringLiteral("1");
    // The stock the request is addressed to decides, not whichever stock another screen last
    // showed.
    Query q(*m_trPedido);
    // Read on the request's own transaction, so in the external mode the stock number is looked up
    // in the other installation's ESTOQUE.
    q.setSql(QStringLiteral("SELECT COMPRA, CCUSTO FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), estoque);
    q.open();
    // Both conditions are needed: COMPRA "N" and a cost centre on the stock. A stock with no row,
    // or with CCUSTO null, falls through to "1".
    if (!q.eof() && q.field(0).asString().trimmed() == u"N" && !q.field(1).isNull())
        return QStringLiteral("4");
    return QStringLiteral("1");
}

void TCad_PV::instalaCabecalho()
{
    for (const char *campo : {"CCUSTO", "DATA", "CODIGO", "A_CODIGO1"})
        PV1.addField(QLatin1String(campo)).setRequired(true);
    PV1.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    PV1.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));

    PV1.onNewRecord.add(this, [this](Dataset &d) {
        // Only a provisional number, the generator's value plus one: two workstations may show the
        // same one until they save.
        d.fieldByName("NUMERO").setValue(NumeroEsperado());
        // The clock is read once so that DATA, HORA and DATA1 agree even when the row is created
        // at midnight. DATA keeps the day alone, DATA1 the full moment.
        const QDateTime t = AgoraAoSegundo();
        d.fieldByName("DATA").setValue(QDateTime(t.date(), QTime(0, 0)));
        // A request made from the dose schedule gets its hour from BitBtn10Click, which writes
        // horaapraza after the row is created.
        if (!xVemdoAprazamento)
            d.fieldByName("HORA").setValue(HoraDoDia(t.time()));
        d.fieldByName("NOTASAIDA").setValue(0);
        d.fieldByName("IMPRESSO").setValue(QStringLiteral("N"));
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("CODIGOINT").setValue(0);
        d.fieldByName("DATA1").setValue(t);
        d.fieldByName("URGENCIA").setValue(QStringLiteral("N"));
        d.fieldByName("A_CODIGO1").setValue(usuario());
        bool ok = false;
        int estoque = iniMain(true, "estoque", QStringLiteral("1")).toInt(&ok);
        if (!ok)
            estoque = 1;
        const QString padrao = LeParametroUsuario(QStringLiteral("estoquepadrao"), QStringLiteral("NADA")).trimmed();
        // A whole number other than zero in estoquepadrao wins over the ini file. With estoque "2"
        // in the file, estoquepadrao "5" gives 5, while "0" or a text leaves 2; an unreadable file
        // value gives 1.
        if (!padrao.isEmpty() && padrao.toInt(&ok) && ok)
            estoque = padrao.toInt();
        d.fieldByName("ESTOQUE").setValue(estoque);
        // Must follow the choice of stock, as the type is derived from it.
        d.fieldByName("TIPOSOLPROD").setValue(tipoPadrao(estoque));
        // A cost centre already on the row is kept; otherwise the user parameter is tried first
        // and the ini file only when that is empty.
        if (inteiro(d.fieldByName("CCUSTO")) < 1) {
            QString cc = LeParametroUsuario(QStringLiteral("centroDeCusto"), QStringLiteral("NADA")).trimmed();
            if (cc.isEmpty())
                cc = iniMain(true, "ccusto");
            if (!cc.isEmpty())
                d.fieldByName("CCUSTO").setValue(cc);
        }
        // A new request has no patient yet: nothing of the request shown before stays in view.
        AtualizaAtendimento();
    });

    PV1.afterEdit.add(this, [this](Dataset &d) {
        // Overwrites the user set at creation, so this column names the last one to edit the
        // header while CODIGO keeps the first.
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
    });

    PV1.addField(QStringLiteral("CCUSTO")).onValidate.add(this, [this](Field &f) { validaCCusto(f); });
    PV1.addField(QStringLiteral("CODIGOINT")).onValidate.add(this, [this](Field &f) { validaAtendimento(f); });
    PV1.addField(QStringLiteral("DATA")).onValidate.add(this, [this](Field &f) { validaData(f); });

    PV1.beforePost.add(this, [this](Dataset &d) { antesGravarCabecalho(d); });

    // Every change is a unit of work of its own (or joins the action's); a new request is read
    // again by the key the database gave it, since the number shown while typing may be
    // another workstation's by now.
    PV1.afterPost.add(this, [this](Dataset &d) { abre(d.postedValue(QStringLiteral("NUMERO")).toLongLong()); });
    UnidadeDeTrabalho::porGravacao(PV1);
}

void TCad_PV::instalaItens()
{
    // Items and kits share the same defaults and stamps, so a column named in these handlers must
    // exist in both tables.
    for (Dataset *d : {&PV2, &PV3}) {
        d->addField(QStringLiteral("NUMERO")).setRequired(true);
        d->addField(QStringLiteral("QUANTIDADE")).setRequired(true);
        d->onNewRecord.add(this, [this](Dataset &ds) {
            // The trigger gives the key.
            ds.fieldByName("SEQUENCIA").setValue(0);
            // Copied once, when the line is created: PV1 must by then show its stored key, not the
            // provisional number.
            ds.fieldByName("NUMERO").setValue(PV1.fieldByName("NUMERO").value());
            ds.fieldByName("QUANTIDADE").setValue(1);
            ds.fieldByName("USER1").setValue(usuario());
            ds.fieldByName("DATAUSER1").setValue(AgoraAoSegundo());
            ds.fieldByName("IP").setValue(m_ctx.IPMaquina);
            ds.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
        });
        d->afterEdit.add(this, [this](Dataset &ds) {
            // Edits write to a second set of columns, leaving the creation stamps untouched.
            ds.fieldByName("USER2").setValue(usuario());
            ds.fieldByName("DATAUSER2").setValue(AgoraAoSegundo());
            ds.fieldByName("IP1").setValue(m_ctx.IPMaquina);
            ds.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
        });
    }
    PV2.addField(QStringLiteral("CODIGO")).setRequired(true);
    PV3.addField(QStringLiteral("KIT")).setRequired(true);
}

// ---------------------------------------------------------------- toolbar

void TCad_PV::Cria()
{
    // The print button goes with the right to include requests.
    Acoes = criaAcoes(Programa, true);
    Acoes->textos.editando = QStringLiteral("Editando...");
    // The callbacks hold this object's plain pointer, so the actions must not outlive it.
    Acoes->auditoria = [this] { Auditoria(); };
    Acoes->imprimir = [this] { ActImprimirExecute(); };
    IniciaFiltro();
    VaiParaUltimo();
    AbreListaInicial();
}

void TCad_PV::antesDeGravar()
{
    // Replaces the hour given when the row was opened: begun at 10:05 and saved at 10:20, the
    // request carries 10:20. Editing a stored request leaves its hour alone.
    if (PV1.state() == Dataset::State::Insert && !xVemdoAprazamento)
        PV1.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
}

void TCad_PV::IncluiItemPorParametro(const QString &parametro, Decimal quantidade)
{
    const QString produto = LeParametroEmpresa(parametro).trimmed();
    if (produto.isEmpty())
        return;
    // CODIGO goes in before QUANTIDADE, the order the item rules rely on, and the quantity
    // replaces the default of 1. An exception from the rules passes straight to the caller, and
    // nothing here cancels the appended line.
    PV2.append();
    PV2.fieldByName("CODIGO").setValue(produto);
    PV2.fieldByName("QUANTIDADE").setAsDecimal(quantidade);
    PV2.post();
}

// Takes the data module from the current context, which must already hold one because the pointer
// is dereferenced unchecked.
TCad_PV::TCad_PV(int tag, QObject *parent) : TCad_PV(*ContextoSistema::atual().dados, tag, parent)
{
}
