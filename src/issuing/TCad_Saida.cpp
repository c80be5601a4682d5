// The exit's three datasets: what a new header, line or kit line gets, the audit columns of
// every change, and the commit of every post and delete.

#include "issuing/TCad_Saida.h"

#include "core/ContextoSistema.h"
#include "core/Generators.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/VerificaAcesso.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "issuing/FaturamentoSaida.h"

namespace {

// Blanks count as empty just as null does. The line handler below relies on this to fill an audit
// column only where nothing readable is stored.
bool vazio(Dataset &ds, const char *campo)
{
    const Field &f = ds.fieldByName(QLatin1String(campo));
    return f.isNull() || f.asString().trimmed().isEmpty();
}

// A time of day as the stock database keeps it in a timestamp column: on the base date, to the
// whole second.
QDateTime soHora(const QTime &t)
{
    // For example, 14:35:20.480 becomes 14:35:20 on 30 December 1899, so two stored times compare
    // by the hour alone.
    return QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute(), t.second()));
}

} // namespace

// One hook for the whole program. Each exit screen looks at it when a direct exit is asked for, so
// it may be set after the screens are built; while it is empty the request does nothing.
std::function<void(qint64, const QString &)> TCad_Saida::AbreSaidaDireta;

TCad_Saida::TCad_Saida(TDados &dados, QObject *parent)
    : Documento(dados.Saida1(), {&dados.Saida2()},
                {QStringLiteral("SAIDA1"), QStringLiteral("CODSAIDA"), QStringLiteral("GEN_SAIDA1")}, parent),
      SessaoDocumento(dados), Saida1(dados.Saida1()), Saida2(dados.Saida2()), Saida3(dados.sgbd().TransZelva(), this),
      Itens(dados, Saida1, Saida2, Estoque, this)
{
    // The base class is built before the members, so Saida3 could not be in the list given to its
    // constructor. The complete list of line datasets is set here, once Saida3 exists.
    defineLinhas({&Saida2, &Saida3});
    // Cancel undoes the header alone, whatever its lines are doing, and shows the newest exit.
    // Lines go under a saved header.
    politica.cancela = Politica::Cancela::Cabecalho;
    politica.gravaCabecalhoNasLinhas = true;
    // The right is checked at each call, with the user in use at that moment, not the one present
    // when the screen was built.
    DireitoSaidaDireta = [this] {
        return VerificaAcesso(TabelasAcesso{m_dados.Programa(), m_dados.Acesso(), m_ctx.UsuarioEmUso},
                              QStringLiteral("Saída Direta"), 0, 0, 0, QStringLiteral("P"));
    };
    ImprimeNotaTexto = [this](qint64 codsaida) { Impressos.EscreveNotaTexto(codsaida); };
    SaidaDireta = [](qint64 codsaida, const QString &destino) {
        if (AbreSaidaDireta)
            AbreSaidaDireta(codsaida, destino);
    };
    Saida3.setObjectName(QStringLiteral("Saida3"));
    Saida3.setSelectSql(QStringLiteral("SELECT * FROM SAIDA3\n"
                                       "WHERE CODSAIDA = :CODSAIDA\n"
                                       "ORDER BY SEQUENCIA"));
    Saida3.setTable(QStringLiteral("SAIDA3"), QStringLiteral("SEQUENCIA"));
    Saida3.setGenerator(QStringLiteral("SEQUENCIA"), QStringLiteral("GEN_SAIDA3"));
    Saida3.setCommitAfterPost(true);
    // The kit select filters by :CODSAIDA, which has the name of the header's key, so with Saida1
    // as master the kit rows follow the header that is open.
    Saida3.setMaster(&Saida1);

    // RDB$DATABASE always has exactly one row, so the select returns a single value. Being a
    // replaceable function, the clock can be swapped, and all the stamps taken through
    // dataHoraServidor follow it.
    RelogioServidor = [this] {
        Query q(transFatura());
        q.setSql(QStringLiteral("SELECT CAST(CURRENT_TIMESTAMP AS TIMESTAMP) AS DATAEHORA FROM RDB$DATABASE"));
        return q.singleValue().toDateTime();
    };

    // The handlers installed below read the stock and the defaults when they run, so calling
    // LeConfiguracao again affects the next new record without installing anything twice.
    LeConfiguracao();
    instalaCabecalho();
    instalaItens();
    instalaKits();
    instalaGuardas();
    Itens.Instala(LeConfiguracaoSaida(m_ctx).DosItens());
    instalaCabecalhoValidacoes();
    instalaKitsExpansao();
}

TCad_Saida::~TCad_Saida()
{
    // The header and lines are the central data module's, shared with the other writers of exits.
    UnidadeDeTrabalho::semGravacao(Saida1);
    UnidadeDeTrabalho::semGravacao(Saida2);
}

// The day limit ends as 0 when its text is not a whole number; " 5 " gives 5 and "abc" gives 0.
// Without a user ini file, the cost centre, business unit and print type keep the values they had.
void TCad_Saida::LeConfiguracao()
{
    Estoque = m_ctx.EstoqueAtual;
    QString dias = QStringLiteral("0");
    LeParametroEmpresa(m_ctx, QStringLiteral("diaslimitesaida"), dias);
    bool ok = false;
    DiasLimiteSaida = dias.trimmed().toInt(&ok);
    if (!ok)
        DiasLimiteSaida = 0;
    if (const IniFile *ini = m_ctx.IniUsuario()) {
        CCustoPadrao = ini->readString(QStringLiteral("main"), QStringLiteral("ccusto")).trimmed();
        UnidadeNegocioPadrao = ini->readString(QStringLiteral("main"), QStringLiteral("unidadenegocio")).trimmed();
        TipoImpressao = ini->readString(QStringLiteral("impressao"), QStringLiteral("tipoprint")).trimmed();
    }
}

// Returns a null date when there is no company row, no such column or no value in it, so callers
// must test for validity before comparing. The company dataset is opened if needed and stays open.
QDate TCad_Saida::DataMinimaSaida() const
{
    Dataset &empresa = m_dados.Empresas();
    if (!empresa.active())
        empresa.open();
    if (empresa.isEmpty())
        return {};
    const Field *f = empresa.findField("DATASTOKSAIDA");
    return f && !f->isNull() ? f->asDateTime().date() : QDate();
}

QDateTime TCad_Saida::dataHoraServidor()
{
    // Whole seconds, as every stamp of a document.
    QDateTime t = RelogioServidor();
    // An invalid clock reading is returned untouched.
    if (t.isValid())
        t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

void TCad_Saida::AbreSaida(qint64 codsaida)
{
    QStringList &sql = Saida1.selectSql();
    while (sql.size() < 3)
        sql.append(QString());
    sql[1] = QStringLiteral("WHERE CODSAIDA = :CODSAIDA_ABERTA");
    abreDocumento(QStringLiteral("CODSAIDA_ABERTA"), codsaida);
}

void TCad_Saida::instalaCabecalho()
{
    // CCUSTO is the one of these that a new header may lack: it is filled only when the user's ini
    // gives a default, and otherwise must be entered before the post.
    for (const char *campo : {"CCUSTO", "DATA", "HORA", "CODIGO", "A_CODIGO1"})
        Saida1.addField(QLatin1String(campo)).setRequired(true);

    // If two workstations both expect 120 and the other one posts first, this header may be stored
    // as 121; nothing should keep the number shown before the post.
    Saida1.onNewRecord.add(this, [this](Dataset &d) {
        // The trigger gives the real number; the expected one is only shown.
        d.fieldByName("CODSAIDA").setValue(NumeroEsperado());
        const QDateTime servidor = dataHoraServidor();
        // With the server at 14:20:10, DATA gets the day at 00:00, HORA gets 14:20:10 on the base
        // date, and DATA1 gets day and time together.
        d.fieldByName("DATA").setValue(QDateTime(servidor.date(), QTime(0, 0)));
        // A server time of exactly midnight is treated as a clock that gave no time, and the
        // workstation's time is used instead.
        const QTime hora = servidor.time() == QTime(0, 0) ? QTime::currentTime() : servidor.time();
        d.fieldByName("HORA").setValue(soHora(hora));
        d.fieldByName("DATA1").setValue(servidor);
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("TRATAMENTO").setValue(0);
        d.fieldByName("CODIGOINT").setValue(0);
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("TIPOSAIDA").setValue(QStringLiteral("1"));
        d.fieldByName("STOK").setValue(Estoque);
        d.fieldByName("IP").setValue(m_ctx.IPMaquina);
        d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
        if (!CCustoPadrao.isEmpty())
            d.fieldByName("CCUSTO").setValue(CCustoPadrao);
        if (!UnidadeNegocioPadrao.isEmpty()) {
            // When the hook is set it receives the default unit and the column is not written
            // here, so filling UNDNEGOCIO is then up to the hook.
            if (DigitaUnidadeNegocio)
                DigitaUnidadeNegocio(UnidadeNegocioPadrao);
            else
                d.fieldByName("UNDNEGOCIO").setValue(UnidadeNegocioPadrao);
        }
        // A new exit has no stored date yet; clearing this keeps the date of the exit edited
        // before from being taken for its own.
        DataGravada.clear();
    });

    Saida1.afterEdit.add(this, [this](Dataset &d) {
        d.fieldByName("A_CODIGO1").setValue(usuario());
        d.fieldByName("DATA2").setValue(dataHoraServidor());
        d.fieldByName("IP1").setValue(m_ctx.IPMaquina);
        d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
        // The edit has only just begun, so DATA still holds the stored value. It is kept as text
        // for comparison after the user changes the field.
        const Field &data = d.fieldByName("DATA");
        DataGravada = data.isNull() ? QString() : data.asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    });

    Saida1.beforePost.add(this, [this](Dataset &d) {
        // A new exit's hour is that of its post on the workstation's clock, replacing the one set
        // when the record was started. MantemHoraAoGravar keeps the earlier hour, and edits never
        // touch it.
        if (d.state() == Dataset::State::Insert && !MantemHoraAoGravar) {
            const QTime t = QTime::currentTime();
            d.fieldByName("HORA").setValue(soHora(t));
        }
    });

    // Each post or delete is a unit of work of its own (or joins the action's), and the header
    // is then read again. After an insert it is read by the key the trigger gave (the expected
    // number may belong to another workstation's exit by now).
    Saida1.afterPost.add(this, [this](Dataset &d) { AbreSaida(d.postedValue(QStringLiteral("CODSAIDA")).toLongLong()); });
    Saida1.afterDelete.add(this, [](Dataset &d) {
        d.close();
        d.open();
    });
    UnidadeDeTrabalho::porGravacao(Saida1);
}

void TCad_Saida::instalaItens()
{
    for (const char *campo : {"CODSAIDA", "CODIGOMM", "QUANTIDADE"})
        Saida2.addField(QLatin1String(campo)).setRequired(true);

    Saida2.onNewRecord.add(this, [this](Dataset &d) {
        // The value is beyond the 32-bit range, so it must stay a 64-bit constant.
        d.fieldByName("SEQUENCIA").setValue(Q_INT64_C(9999999999));
        // The number is copied once, when the line is started. The header must already be posted
        // by then, or the line would carry the expected number instead of the real one.
        d.fieldByName("CODSAIDA").setValue(Saida1.fieldByName("CODSAIDA").value());
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("CUSTO").setValue(0);
        d.fieldByName("FATOR").setValue(1);
        d.fieldByName("DATA").setValue(Saida1.fieldByName("DATA").value());
        d.fieldByName("CODIGO").setValue(usuario());
        d.fieldByName("MOVSTOK").setValue(Estoque);
        d.fieldByName("CCUSTO").setValue(Saida1.fieldByName("CCUSTO").value());
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATAUSER1").setValue(dataHoraServidor());
        d.fieldByName("IP").setValue(m_ctx.IPMaquina);
        d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
    });

    Saida2.beforePost.add(this, [this](Dataset &d) {
        // Inserted lines already got their values in onNewRecord, so only edits go on from here.
        if (d.state() != Dataset::State::Edit)
            return;
        // Each edit copies the header's cost centre again, so a different one set on the line does
        // not survive the post.
        d.fieldByName("CCUSTO").setValue(Saida1.fieldByName("CCUSTO").value());
        // Read once, so that a line lacking its creation stamp gets the same moment in DATAUSER1
        // and DATAUSER2.
        const QDateTime agora = dataHoraServidor();
        // The creation columns are filled only where empty, which keeps the first user and time;
        // the change columns further down are overwritten at every edit.
        if (vazio(d, "USER1"))
            d.fieldByName("USER1").setValue(usuario());
        if (vazio(d, "DATAUSER1"))
            d.fieldByName("DATAUSER1").setValue(agora);
        if (vazio(d, "IP"))
            d.fieldByName("IP").setValue(m_ctx.IPMaquina);
        if (vazio(d, "VERSAO"))
            d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("IP1").setValue(m_ctx.IPMaquina);
        d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
        d.fieldByName("DATAUSER2").setValue(agora);
    });
}

void TCad_Saida::instalaKits()
{
    // A new kit row gets no KIT by default, so one must be chosen before the post.
    Saida3.addField(QStringLiteral("KIT")).setRequired(true);
    Saida3.addField(QStringLiteral("CODSAIDA")).setRequired(true);

    Saida3.onNewRecord.add(this, [this](Dataset &d) {
        d.fieldByName("CODSAIDA").setValue(Saida1.fieldByName("CODSAIDA").value());
        d.fieldByName("QUANTIDADE").setValue(1);
        d.fieldByName("USER1").setValue(usuario());
        d.fieldByName("DATA1").setValue(dataHoraServidor());
        d.fieldByName("IP").setValue(m_ctx.IPMaquina);
        d.fieldByName("VERSAO").setValue(m_ctx.VersaoSistema);
    });
    // Unlike the lines, an edited kit row does not have empty creation columns filled in; only its
    // change columns are written.
    Saida3.beforePost.add(this, [this](Dataset &d) {
        if (d.state() != Dataset::State::Edit)
            return;
        d.fieldByName("USER2").setValue(usuario());
        d.fieldByName("DATA2").setValue(dataHoraServidor());
        d.fieldByName("IP1").setValue(m_ctx.IPMaquina);
        d.fieldByName("VERSAO1").setValue(m_ctx.VersaoSistema);
    });
}
