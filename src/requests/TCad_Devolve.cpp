// The return note's two datasets, the settings of the screen, what a new note and a new line
// get, and the toolbar steps over the header, the save among them.

#include "requests/TCad_Devolve.h"
#include "requests/ConfiguracaoPedido.h"

#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/ReservaPedido.h"

namespace {

using Kind = Prompter::Kind;


} // namespace

// The bases are constructed before the two dataset members, so Documento gets references to
// datasets that don't exist yet and may do no more than keep them.
TCad_Devolve::TCad_Devolve(TDados &dados, QObject *parent)
    : Documento(DEV1, {&DEV2}, {QStringLiteral("DEV1"), QStringLiteral("NUMERO"), QStringLiteral("GEN_DEV1")}, parent),
      SessaoDocumento(dados), DEV1(dados.sgbd().TransZelva(), this), DEV2(dados.sgbd().TransZelva(), this)
{
    // Lines go under a saved note.
    politica.gravaCabecalhoNasLinhas = true;
    Estoque = m_ctx.EstoqueAtual.trimmed();
    LeConfiguracao();

    DEV1.setObjectName(QStringLiteral("DEV1"));
    DEV1.setSelectSql(QStringLiteral("SELECT * FROM DEV1\n"
                                     "WHERE NUMERO = :NUMERO_ABERTO"));
    DEV1.setTable(QStringLiteral("DEV1"), QStringLiteral("NUMERO"));
    DEV1.setParam(QStringLiteral("NUMERO_ABERTO"), 0);

    DEV2.setObjectName(QStringLiteral("DEV2"));
    // NUMERO means two things here: in DEV2 it is the product's key, while the parameter :NUMERO
    // is the note's number, supplied by the DEV1 link and matched against CODDEV. The inner joins
    // drop a line whose product or packaging unit has no row.
    DEV2.setSelectSql(QStringLiteral("SELECT DEV2.*, PRODUTOS.A_NOME, PRODUTOS.TIPO, MEDIDAS.NOME AS NOMEMEDIDA\n"
                                     "FROM DEV2\n"
                                     "JOIN PRODUTOS ON PRODUTOS.NUMERO = DEV2.NUMERO\n"
                                     "JOIN MEDIDAS ON PRODUTOS.COD_EMBALAGEM = MEDIDAS.UNIDADE\n"
                                     "WHERE DEV2.CODDEV = :NUMERO\n"
                                     "ORDER BY DEV2.SEQUENCIA"));
    DEV2.setTable(QStringLiteral("DEV2"), QStringLiteral("SEQUENCIA"));
    // Re-reads just the joined columns for one line, so a column added to the select's joins
    // belongs here as well, under the same alias.
    DEV2.setRefreshSql(QStringLiteral("SELECT PRODUTOS.A_NOME, PRODUTOS.TIPO, MEDIDAS.NOME AS NOMEMEDIDA\n"
                                      "FROM DEV2\n"
                                      "JOIN PRODUTOS ON PRODUTOS.NUMERO = DEV2.NUMERO\n"
                                      "JOIN MEDIDAS ON PRODUTOS.COD_EMBALAGEM = MEDIDAS.UNIDADE\n"
                                      "WHERE DEV2.SEQUENCIA = :SEQUENCIA"));
    DEV2.setMaster(&DEV1);
    DEV2.setCommitAfterPost(true);

    instalaCabecalho();
    instalaItens();
    instalaGuardas();
}

TCad_Devolve::~TCad_Devolve() = default;

Transaction &TCad_Devolve::TransacaoLinhas() const
{
    return transZelva();
}

void TCad_Devolve::LeConfiguracao()
{
    // Values are kept as trimmed text. Of the fields set in this method, Ativa reads
    // AtendimentoVisivel again and leaves the others as they are.
    auto le = [](const char *nome) { return LeParametroEmpresa(QLatin1String(nome)).trimmed(); };
    xchecasaida = le("checasaida");
    xchecasaidacc = le("checasaidacc");
    xERDC = le("ERDC");
    xERDC2 = le("ERDC2");
    LoteVal = le("Lote/ValidadeObrigControlado");
    doisitemdev = le("doisitemdev");
    contadatadevolve = le("contadatadevolve");
    xcodigodebarra = le("codigodebarra");
    SaidaComTratamento = le("SaidaComTratamento");
    AtendimentoVisivel = AtendimentoVisivelNaEstacao(m_ctx);
    TipoEmpresa = TipoEmpresaAtual(m_dados);
    UnidadeNegocioVisivel = iniMain(true, "mostraselecaounidnegocio") == u"1";
}

void TCad_Devolve::Ativa()
{
    DestravarVisivel = LeParametroUsuario(QStringLiteral("DesbDevolucaoImp"), QStringLiteral("NADA")).trimmed() == u"S";
    Query q(transZelva());
    q.setSql(QStringLiteral("SELECT PACIENTE FROM ESTOQUE WHERE ESTOQUE = :ESTOQUE"));
    q.setParam(QStringLiteral("ESTOQUE"), Estoque.toInt());
    // Anything but "N" enables the attendance, an empty or null PACIENTE included.
    AtendimentoHabilitado = q.singleValue().toString().trimmed() != u"N";
    AtendimentoVisivel = AtendimentoVisivelNaEstacao(m_ctx);
}

const QStringList &TCad_Devolve::TiposDevolucao()
{
    // The digit before the dash is what TIPODEV stores, and list order isn't code order: index 1
    // is code 9 and index 2 is code 0. Changing a digit would alter what stored notes mean.
    static const QStringList tipos{QStringLiteral("1-Devolução"), QStringLiteral("9-Ajuste de Estoque"),
                                   QStringLiteral("0-Perda por Validade")};
    return tipos;
}

int TCad_Devolve::IndiceTipo(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return -1;
    const QStringList &tipos = TiposDevolucao();
    // Code "9" is searched as "9-" and gives index 1; the dash stops a partial code from matching
    // a longer one.
    for (int i = 0; i < tipos.size(); ++i)
        if (tipos.at(i).startsWith(c + u'-'))
            return i;
    return -1;
}

void TCad_Devolve::EscolheTipo(int indice)
{
    // An index of -1, as IndiceTipo gives for an unknown code, is ignored, and so is a choice
    // while the header isn't being edited.
    if (!DEV1.isEditing() || indice < 0 || indice >= TiposDevolucao().size())
        return;
    DEV1.fieldByName("TIPODEV").setValue(TiposDevolucao().at(indice).left(1));
}

void TCad_Devolve::abre(qint64 numero)
{
    abreDocumento(QStringLiteral("NUMERO_ABERTO"), numero);
    AtualizaAtendimento();
}

// ---------------------------------------------------------------- new rows and their stamps

void TCad_Devolve::instalaCabecalho()
{
    // DATA passes through addField several times in this method for its rule, its format and its
    // validator, so a repeated name has to yield the same field.
    for (const char *campo : {"CCUSTO", "DATA", "CODIGO", "A_CODIGO1"})
        DEV1.addField(QLatin1String(campo)).setRequired(true);
    DEV1.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    DEV1.addField(QStringLiteral("HORA")).setDisplayFormat(QStringLiteral("hh:nn"));

    DEV1.onNewRecord.add(this, [this](Dataset &d) {
        // One clock reading feeds DATA, HORA and DATA1, so they can't fall on different sides of
        // midnight. DATA gets the day at 00:00 and HORA the time alone.
        const QDateTime t = AgoraAoSegundo();
        d.fieldByName("NUMERO").setValue(NumeroEsperado());
        d.fieldByName("DATA").setValue(QDateTime(t.date(), QTime(0, 0)));
        d.fieldByName("HORA").setValue(HoraDoDia(t.time()));
        d.fieldByName("STOK").setValue(Estoque);
        d.fieldByName("CODIGO").setValue(usuario());
        // afterEdit overwrites this with the user who edits, while CODIGO keeps the one who
        // created the note.
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATA1").setValue(t);
        d.fieldByName("TIPODEV").setValue(QStringLiteral("1"));
        DataAntiga.clear();
    });
    DEV1.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
        const Field &data = d.fieldByName("DATA");
        // Holds the date as it stood before the edit; empty for a new note or a null date.
        DataAntiga = data.isNull() ? QString() : data.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    });

    DEV1.addField(QStringLiteral("CCUSTO")).onValidate.add(this, [this](Field &f) { validaCCusto(f); });
    DEV1.addField(QStringLiteral("CODIGOINT")).onValidate.add(this, [this](Field &f) { validaAtendimento(f); });
    DEV1.addField(QStringLiteral("TRATAMENTO")).onValidate.add(this, [this](Field &f) { validaTratamento(f); });
    DEV1.addField(QStringLiteral("DATA")).onValidate.add(this, [this](Field &f) { validaData(f); });
    DEV1.addField(QStringLiteral("TIPODEV")).onValidate.add(this, [this](Field &f) { validaTipo(f); });
    DEV1.beforePost.add(this, [this](Dataset &d) { antesGravarCabecalho(d); });
    DEV1.afterPost.add(this, [this](Dataset &d) { depoisDeGravarCabecalho(d); });
    // The header, with the request it names, is saved or deleted as one unit of work.
    UnidadeDeTrabalho::porGravacao(DEV1);
}

void TCad_Devolve::depoisDeGravarCabecalho(Dataset &d)
{
    // The key the database gave this note, not the number shown while it was typed: another
    // workstation may have saved a note in between, and the request must name this one.
    const qint64 numero = d.postedValue(QStringLiteral("NUMERO")).toLongLong();
    const qint64 pedido = d.postedValue(QStringLiteral("PEDIDO")).toLongLong();
    const bool nova = m_gravandoNova;
    // Cleared before the update and the reopening, so an exception there can't make the next save
    // look like a new note.
    m_gravandoNova = false;
    // The link is written when a new note naming a request is saved, not on later edits; a null
    // PEDIDO reads as 0 and is skipped.
    if (nova && pedido > 0) {
        Query q(transZelva());
        q.setSql(QStringLiteral("update SOLDEV1 SET NOTADEVOLUCAO = :DEVOLUCAO\n"
                                "WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("DEVOLUCAO"), numero);
        q.setParam(QStringLiteral("NUMERO"), pedido);
        q.exec();
    }
    // If 120 was shown but the database gave 121, the screen moves to 121 here.
    abre(numero);
}

void TCad_Devolve::instalaItens()
{
    for (const char *campo : {"CODDEV", "NUMERO", "QUANTIDADE"})
        DEV2.addField(QLatin1String(campo)).setRequired(true);
    DEV2.addField(QStringLiteral("VALIDADE")).setDisplayFormat(QStringLiteral("dd/mm/yy"));
    DEV2.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("SEQUENCIA").setValue(0);
        // The line takes the header's number at this moment, so the header must already be saved
        // under its final one.
        d.fieldByName("CODDEV").setValue(DEV1.fieldByName("NUMERO").value());
        d.fieldByName("FATOR").setValue(1);
        d.fieldByName("MOVSTOK").setValue(Estoque);
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATA1").setValue(AgoraAoSegundo());
        d.fieldByName("IP").setValue(m_ctx.IPMaquina.left(16));
        d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema.left(20));
        // A new line has no earlier quantity or product; when a line of 3 units is edited,
        // afterEdit stores 3 and its product instead.
        qtde_antiga = 0;
        numero_antiga.clear();
        // The default quantity takes no consumption check: the product's own check covers one unit.
        m_semChecaQuantidade = true;
        // The destructor lowers the flag at the end of the handler even when setValue throws, so a
        // quantity typed later is checked again.
        struct Religa {
            bool &flag;
            ~Religa() { flag = false; }
        } religa{m_semChecaQuantidade};
        d.fieldByName("QUANTIDADE").setValue(1);
    });
    DEV2.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATA2").setValue(AgoraAoSegundo());
        d.fieldByName("IP1").setValue(m_ctx.IPMaquina.left(16));
        d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema.left(20));
        qtde_antiga = d.fieldByName("QUANTIDADE").asDecimal();
        numero_antiga = d.fieldByName("NUMERO").asString().trimmed();
    });
    DEV2.addField(QStringLiteral("NUMERO")).onValidate.add(this, [this](Field &f) { validaProduto(f); });
    DEV2.addField(QStringLiteral("QUANTIDADE")).onValidate.add(this, [this](Field &f) { validaQuantidade(f); });
    DEV2.addField(QStringLiteral("LOTE")).onValidate.add(this, [this](Field &f) { validaLote(f); });
    DEV2.addField(QStringLiteral("VALIDADE")).onValidate.add(this, [this](Field &f) { validaLote(f); });
    DEV2.beforePost.add(this, [this](Dataset &d) { antesGravarLinha(d); });
}

// ---------------------------------------------------------------- toolbar

void TCad_Devolve::Cria()
{
    Acoes = criaAcoes(Programa, true);
    Acoes->textos.editando = QStringLiteral("Editando...");
    Acoes->auditoria = [this] { Auditoria(); };
    // The print action runs Fechar, so a change to Fechar also changes what printing does.
    Acoes->imprimir = [this] { Fechar(); };
    Ativa();
    // A closing or a new note that a workstation left halfway is finished or closed first.
    try {
        // If this step throws, the reservation cleanup below is skipped too, and the screen still
        // opens.
        ConcluiEstornos();
        ReservaPedido::limpaAbandonadas(transZelva().database(), &transFatura().database());
    } catch (const std::exception &) {
        // Tried again at the next opening and at the note's closing.
    }
    // Kept outside the try so its own errors reach the caller, and after the cleanup so the last
    // note is read once that work is done.
    VaiParaUltimo();
}

// Stamps the time of saving: a note started at 08:10 and saved at 08:25 gets 08:25, while DATA
// stays as entered. An edited note keeps its HORA.
void TCad_Devolve::antesDeGravar()
{
    if (DEV1.state() == Dataset::State::Insert)
        DEV1.fieldByName("HORA").setValue(HoraDoDia(QTime::currentTime()));
}

// Needs a current context whose `dados` is already set, since it is dereferenced here.
TCad_Devolve::TCad_Devolve(QObject *parent) : TCad_Devolve(*ContextoSistema::atual().dados, parent)
{
}
