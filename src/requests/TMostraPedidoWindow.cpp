/*
 * Shows a TMostraPedido in a modal dialog that is built once and reused. prepara stores the
 * request number and the mode and adapts buttons and columns, but reads no data; showEvent loads
 * the request and then fills the labels and column titles. So prepara has to run before exec(),
 * and mostra does both in that order.
 */
#include "requests/TMostraPedidoWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "requests/TMostraPedido.h"
#include "ui/DBGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TMostraPedidoWindow::TMostraPedidoWindow(TDados &dados, QWidget *parent)
    : QDialog(parent), m_logica(new TMostraPedido(dados, this))
{
    setObjectName(QStringLiteral("TMostraPedido"));
    setWindowTitle(TMostraPedido::Caption());
    resize(900, 600);
    m_cabecalho = new QLabel(this);
    m_cabecalho->setObjectName(QStringLiteral("Cabecalho"));
    m_atendimento = new QGroupBox(QStringLiteral(" Prontuário "), this);
    m_dadosAtendimento = new QLabel(m_atendimento);
    (new QVBoxLayout(m_atendimento))->addWidget(m_dadosAtendimento);

    m_itens = new DBGrid(this);
    m_itens->setObjectName(QStringLiteral("DBGridItens"));
    // The dataset is still closed here; its rows come when FormActivate opens it.
    m_itens->setDataset(&m_logica->Itens);
    m_kits = new DBGrid(this);
    m_kits->setObjectName(QStringLiteral("DBGridKits"));
    m_kits->setReadOnly(true);
    m_kits->setDataset(&m_logica->Kits);
    m_kits->setColumns({QStringLiteral("KIT"), QStringLiteral("NOMEKIT"), QStringLiteral("QUANTIDADE")});

    m_botoes = new QWidget(this);
    auto *lb = new QHBoxLayout(m_botoes);
    m_continuar = new QPushButton(QStringLiteral("&Continuar Dispensando"), m_botoes);
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), m_botoes);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), m_botoes);
    lb->addWidget(imprimir);
    lb->addStretch();
    lb->addWidget(m_continuar);
    lb->addWidget(fechar);
    // Accepting is what mostra reports as true; "Fechar" rejects and gives false.
    connect(m_continuar, &QPushButton::clicked, this, &QDialog::accept);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The callback is shared by the whole class and may be unset, in which case the click does
    // nothing. The number is read at the click, so it is the one given to the last prepara.
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (imprime)
            protege([this] { imprime(this, m_logica->Numero); });
    });

    auto *l = new QVBoxLayout(this);
    l->addWidget(m_cabecalho);
    l->addWidget(m_atendimento);
    l->addWidget(new QLabel(QStringLiteral("Itens"), this));
    l->addWidget(m_itens, 3);
    l->addWidget(new QLabel(QStringLiteral("Kits"), this));
    l->addWidget(m_kits, 1);
    l->addWidget(m_botoes);
}

TMostraPedidoWindow::~TMostraPedidoWindow() = default;

TMostraPedidoWindow &TMostraPedidoWindow::instancia(TDados &dados, QWidget *dono)
{
    // The pointer turns null when the window is destroyed, for instance together with its parent,
    // and the next call then builds a new one. While the window lives, the arguments of later
    // calls are ignored and it keeps its first parent.
    static QPointer<TMostraPedidoWindow> unica;
    if (!unica)
        unica = new TMostraPedidoWindow(dados, dono ? dono->window() : nullptr);
    return *unica;
}

bool TMostraPedidoWindow::mostra(TDados &dados, QWidget *dono, qint64 numero, bool autoriza, bool somenteLeitura,
                                 bool botoes)
{
    TMostraPedidoWindow &v = instancia(dados, dono);
    v.prepara(numero, autoriza, somenteLeitura, botoes);
    return v.exec() == QDialog::Accepted;
}

void TMostraPedidoWindow::prepara(qint64 numero, bool autoriza, bool somenteLeitura, bool botoes)
{
    m_logica->Numero = numero;
    // The window is reused, so the mode of the previous call has to be undone before it can be set
    // again.
    m_logica->ModoAutorizacao = false;
    if (autoriza)
        m_logica->AutorizaSolicitacao();
    m_logica->QuantidadesSomenteLeitura = somenteLeitura;
    m_botoes->setVisible(botoes);
    // Shown for plain viewing and for authorisation with locked quantities; hidden only when
    // authorising with editable ones. It sits inside m_botoes, so hiding that panel hides it in
    // every case.
    m_continuar->setVisible(!m_logica->ModoAutorizacao || somenteLeitura);
    m_atendimento->setVisible(!m_logica->ModoAutorizacao);
    // Locks the whole grid, not just the quantity columns.
    m_itens->setReadOnly(somenteLeitura);
    // MEDIACONSUMO is listed in both modes, yet neither average gets a value unless MostraMedias()
    // holds.
    m_itens->setColumns({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"),
                         QStringLiteral("AUTORIZADO"), QStringLiteral("SALDO"),
                         m_logica->ModoAutorizacao ? QStringLiteral("MEDIA") : QStringLiteral("PODEPACIENTE"),
                         QStringLiteral("MEDIACONSUMO")});
}

void TMostraPedidoWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The request is read again each time the window is shown, which in Qt includes being restored
    // from minimised. The order matters: mostraCabecalho uses the fields and the attendance that
    // FormActivate has just loaded.
    protege([this] {
        m_logica->FormActivate();
        mostraCabecalho();
    });
}

void TMostraPedidoWindow::mostraCabecalho()
{
    const struct {
        Dataset *ds;
        const char *campo, *titulo;
    } titulos[] = {
        {&m_logica->Itens, "CODIGO", "Código"},       {&m_logica->Itens, "A_NOME", "Produto"},
        {&m_logica->Itens, "QUANTIDADE", "Quantidade"}, {&m_logica->Itens, "AUTORIZADO", "Autorizado"},
        {&m_logica->Itens, "SALDO", "Saldo"},          {&m_logica->Itens, "PODEPACIENTE", "Pode p/ Paciente?"},
        {&m_logica->Itens, "MEDIA", "Media"},          {&m_logica->Itens, "MEDIACONSUMO", "Média Cons."},
        {&m_logica->Kits, "KIT", "Kit"},               {&m_logica->Kits, "NOMEKIT", "Nome do Kit"},
        {&m_logica->Kits, "QUANTIDADE", "Quantidade"},
    };
    // A field that is not found is skipped. The titles contain accented letters, hence fromUtf8;
    // the field names are plain ASCII.
    for (const auto &t : titulos)
        if (Field *f = t.ds->findField(QLatin1String(t.campo)))
            f->setDisplayLabel(QString::fromUtf8(t.titulo));
    if (Field *f = m_logica->Itens.findField("AUTORIZADO"))
        f->setDisplayFormat(QStringLiteral("0.000"));
    Dataset &c = m_logica->Cabecalho;
    // Without a row there is nothing to format, so the header line is blanked.
    if (c.isEmpty()) {
        m_cabecalho->clear();
        return;
    }
    const auto v = [&c](const char *campo) { return c.fieldByName(QLatin1String(campo)).asString().trimmed(); };
    // All values go into a single arg() call, which replaces the markers in one pass; a name
    // containing "%1" is therefore printed as it is. Chained calls would substitute inside it.
    QString t = QStringLiteral("Pedido %1    Setor: %2 - %3    Data: %4    Hora: %5    Tipo: %6")
                    .arg(v("NUMERO"), v("CCUSTO"), v("NOMECCUSTO"),
                         c.fieldByName("DATA").asDateTime().date().toString(QStringLiteral("dd/MM/yyyy")),
                         c.fieldByName("HORA").asDateTime().time().toString(QStringLiteral("HH:mm")),
                         v("TIPOSOLPROD"));
    if (!m_logica->ModoAutorizacao)
        t += QStringLiteral("    Tratamento: ") + m_logica->DadosAtendimento.tratamento;
    m_cabecalho->setText(t);
    const TMostraPedido::Atendimento &a = m_logica->DadosAtendimento;
    // When no attendance was found the text is emptied, which also removes what an earlier request
    // left there.
    m_dadosAtendimento->setText(
        a.encontrado ? QStringLiteral("Atendimento: %1  %2\nData de Admissão: %3  Hora: %4  CID: %5\n"
                                      "Medico Responsável: %6  Codigo Principal: %7  Convênio: %8")
                           .arg(a.atendimento, a.paciente, a.admissao, a.hora, a.cid, a.medico, a.principal, a.convenio)
                     : QString());
}
