// The exit screen's set-up: the cached company settings (read by a worker thread and applied on
// the object's own thread), creation, activation, and the display rules that follow the header.

#include "issuing/TCad_Saida.h"

#include "core/ContextoSistema.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/ReservaPedido.h"
#include "ui/DireitosDaTela.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

TCad_Saida::ConfiguracaoSaida TCad_Saida::LeConfiguracaoSaida(const ContextoSistema &ctx)
{
    ConfiguracaoSaida c;
    auto le = [&ctx](const char *chave, QString &valor) {
        valor.clear();
        LeParametroEmpresa(ctx, QLatin1String(chave), valor);
    };
    le("CCustoEmergenciaSaida", c.CCustoEmergenciaSaida);
    le("CCustoPelaAla", c.CCustoPelaAla);
    le("consensakitsaida", c.consensakitsaida);
    le("ExcluirSaidaImpPaciente", c.ExcluirSaidaImpPaciente);
    le("TravaEntraSaida", c.TravaEntraSaida);
    le("AltasParciais", c.AltasParciais);
    le("LancaCPSigualSAIDA", c.LancaCPSigualSAIDA);
    le("TratamentoCirFecha", c.TratamentoCirFecha);
    le("Lote/ValidadeObrigControlado", c.LoteValidadeObrigControlado);
    le("Lote/ValidadeObrigConsig", c.LoteValidadeObrigConsig);
    le("SaldoCasaDecimal", c.SaldoCasaDecimal);
    le("UnidNegALA", c.UnidNegALA);
    le("saidaimpressa", c.saidaimpressa);
    le("CalculaSaldodeEmprestimo", c.CalculaSaldodeEmprestimo);
    le("CCUSTOPORESTOQUE", c.CCUSTOPORESTOQUE);
    QString dias;
    le("diaslimitesaida", dias);
    // A missing or non-numeric limit means no limit, as the catalogue's "0".
    bool ok = false;
    c.diaslimitesaida = dias.trimmed().toInt(&ok);
    if (!ok)
        c.diaslimitesaida = 0;
    le("GravarValordoItemNaSaida", c.GravarValordoItemNaSaida);
    le("bdpedido", c.bdpedido);
    le("DISPENSAQUANTTOTAL", c.DISPENSAQUANTTOTAL);
    le("UNEspecialidadeTratamento", c.UNEspecialidadeTratamento);
    le("matmedCpsSUS", c.matmedCpsSUS);
    le("inicioprescricao", c.inicioprescricao);
    le("intervaloprescricao", c.intervaloprescricao);
    c.rotuloEstoque = QStringLiteral("Estoque nº ") + ctx.EstoqueAtual;
    return c;
}

void TCad_Saida::IniciaConfiguracao()
{
    if (m_configIniciada)
        return;
    m_configIniciada = true;
    const ContextoSistema *ctx = &m_ctx;
    QPointer<TCad_Saida> eu(this);
    // The thread reads only the in-memory parameter table; the result crosses to this object's
    // thread by a queued call, which Qt drops when the screen is gone by then.
    QThread *thread = QThread::create([ctx, eu, dono = static_cast<QObject *>(this)] {
        const ConfiguracaoSaida c = LeConfiguracaoSaida(*ctx);
        QMetaObject::invokeMethod(
            dono, [eu, c] {
                if (eu)
                    eu->aplicaConfiguracao(c);
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_leitura.thread = thread;
    thread->start(QThread::IdlePriority);
}

TCad_Saida::LeituraConfiguracao::~LeituraConfiguracao()
{
    if (thread)
        thread->wait();
}

void TCad_Saida::aplicaConfiguracao(const ConfiguracaoSaida &c)
{
    Config = c;
    Itens.AplicaConfiguracao(c.DosItens());
    DiasLimiteSaida = c.diaslimitesaida;
    m_configAplicada = true;
}

bool TCad_Saida::EsperaConfiguracao(int ms)
{
    QDeadlineTimer prazo(ms);
    while (!m_configAplicada && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_configAplicada;
}

void TCad_Saida::Cria()
{
    IniciaConfiguracao();
    if (!Acoes) {
        Acoes = new AcoesCadastro(Saida1, this);
        Acoes->textos.editando = QStringLiteral("Editando...");
    }
    Dataset &estoque = m_dados.Estoque();
    if (!estoque.active())
        estoque.open();
    // A stock kept with decimal places shows the lines' balance with them.
    if (estoque.locate(QStringLiteral("ESTOQUE"), Estoque)) {
        const int casas = estoque.fieldByName("CASADECIMAL").asString().trimmed().toInt();
        Saida2.fieldByName("MOSTRASALDO")
            .setDisplayFormat(casas > 0 ? QStringLiteral("0.") + QString(casas, u'#') : QString());
    }

    ValidadeObrig.clear();
    LeParametroEmpresa(m_ctx, QStringLiteral("VALIDADEOBRIGTUDO"), ValidadeObrig);

    // Any value but "0" in either file hides the patient; the user's file is read only when
    // the workstation's leaves it shown.
    GrupoPacienteVisivel = iniMain(false, "semprontuario", QStringLiteral("0")) == QLatin1String("0")
                           && iniMain(true, "semprontuario", QStringLiteral("0")) == QLatin1String("0");

    QString comUnidade;
    LeParametroEmpresa(m_ctx, QStringLiteral("SaidaComUnidadeNegocio"), comUnidade);
    RotuloUnidadeVisivel = iniMain(true, "mostraselecaounidnegocio") == QLatin1String("1")
                           || comUnidade == QLatin1String("S");
    SaidaComPedidoAutorizado.clear();
    LeParametroEmpresa(m_ctx, QStringLiteral("SaidaComPedidoAutorizado"), SaidaComPedidoAutorizado);

    // What a workstation that went away left half made (an exit saved without lines, a request
    // it held) is closed before this one starts work.
    try {
        ReservaPedido::limpaAbandonadas(Saida1.transaction().database(), &transFatura().database());
    } catch (const std::exception &) {
        // Tried again at the next opening; nothing of this screen depends on it.
    }

    QString pendente;
    LeParametroEmpresa(m_ctx, QStringLiteral("TransfPendenteConcluir"), pendente);
    const qint64 transferencia = pendente == QLatin1String("S") ? TransferenciaPendente() : 0;
    if (transferencia > 0) {
        Prompter::current().message(
            Prompter::Kind::Information,
            QStringLiteral("Há uma transferência pendente que é necessário sua regularização. Cód: ")
                + QString::number(transferencia));
        AbreSaida(transferencia);
    } else {
        Query q(Saida1.transaction());
        q.setSql(QStringLiteral("SELECT MAX(CODSAIDA) FROM SAIDA1 WHERE STOK = :STOK"));
        q.setParam(QStringLiteral("STOK"), Estoque);
        AbreSaida(q.singleValue().toLongLong());
    }
}

qint64 TCad_Saida::TransferenciaPendente()
{
    Query q(Saida1.transaction());
    q.setSql(QStringLiteral(
        "SELECT FIRST 1 saida1.codsaida FROM saida1 inner join estoque e ON (e.estoque=saida1.stok) "
        "LEFT JOIN entra1 ON (entra1.empenho='TR'||trim(cast(cast(saida1.codsaida as integer) as char(8)))) "
        "WHERE (saida1.data between cast('now' as timestamp)-60 and 'now') and saida1.tiposaida='4' "
        "and saida1.stok = :STOK and (entra1.empenho is null) and saida1.codigo = :USUARIO "
        "ORDER BY saida1.codsaida"));
    q.setParam(QStringLiteral("STOK"), Estoque);
    q.setParam(QStringLiteral("USUARIO"), usuario());
    return q.singleValue().toLongLong();
}

void TCad_Saida::Ativa()
{
    Dataset &estoque = m_dados.Estoque();
    estoque.close();
    estoque.open();
    const bool achou = estoque.locate(QStringLiteral("ESTOQUE"), Estoque);
    const auto texto = [&](const char *campo) {
        return achou ? estoque.fieldByName(QLatin1String(campo)).asString().trimmed() : QString();
    };
    GrupoPacienteHabilitado = texto("PACIENTE") != QLatin1String("N");
    DicaGrupoPaciente = GrupoPacienteHabilitado
                            ? QString()
                            : QStringLiteral("Esta unidade de estoque não dispensa diretamente para paciente");
    const bool rastro = texto("RASTROMANUAL") == QLatin1String("S");
    Saida2.addField(QStringLiteral("LOTE")).setRequired(rastro);
    Saida2.addField(QStringLiteral("VALIDADE")).setRequired(rastro);

    // A user without a rights row for the screen or for its menu item gets none (the master
    // user has them all).
    Direitos = DireitosDaTela(Programa, QString::fromLatin1(ProgramaDoMenu));
    if (Acoes)
        Acoes->setDireitos(Direitos);

    ListaUnidadeVisivel = Config.UnidNegALA == QLatin1String("S")
                          || iniMain(true, "mostraselecaounidnegocio") == QLatin1String("1");
    if (!Saida1.active())
        Saida1.open();
    if (!Saida2.active())
        Saida2.open();
    if (!Saida3.active())
        Saida3.open();
}

void TCad_Saida::Fecha()
{
    if (!Saida1.active() || Saida1.isEmpty() || Saida1.isEditing())
        return;
    const qint64 cod = Saida1.fieldByName("CODSAIDA").asLargeInt();
    if (cod <= 0 || Saida1.fieldByName("PRESCRICAO").asLargeInt() != 0)
        return;
    Transaction &tr = Saida1.transaction();
    UnidadeDeTrabalho unidade(tr);
    Query dono(tr);
    dono.setSql(QStringLiteral("SELECT COUNT(*) FROM SAIDAABERTA A JOIN SAIDA1 S ON S.CODSAIDA = A.CODSAIDA\n"
                               "WHERE A.CODSAIDA = :C AND A.CONEXAO = CURRENT_CONNECTION AND COALESCE(S.IMPRESSO, '') <> 'S'"));
    dono.setParam(QStringLiteral("C"), cod);
    if (dono.singleValue().toInt() == 0)
        return;
    if (!ReservaPedido::desfazSaidaVazia(tr, cod))
        return;
    unidade.confirma();
    // The screen comes back on the stock's last exit, as it opens, not on the one that went.
    Query ultima(tr);
    ultima.setSql(QStringLiteral("SELECT MAX(CODSAIDA) FROM SAIDA1 WHERE STOK = :STOK"));
    ultima.setParam(QStringLiteral("STOK"), Estoque);
    AbreSaida(ultima.singleValue().toLongLong());
}

QString TCad_Saida::CorCabecalho()
{
    QString muda;
    LeParametroEmpresa(m_ctx, QStringLiteral("MudaCorTelaSaida"), muda);
    if (muda != QLatin1String("S") || !Saida1.active())
        return {};
    return Saida1.fieldByName("TIPOSAIDA").asString().trimmed() == QLatin1String("4")
               ? QStringLiteral("FF00FF")
               : QStringLiteral("80000000");
}
