/*
 * Reads the antibiotic requests through one read-only dataset and prints the row it stands on.
 * FormActivate has to run first, since moving and printing do nothing while the dataset is closed.
 * Printing copies the row's keys into a form object that is created once and reused, then hands
 * the prepared document to the Saida callback.
 */
#include "patientcare/TControleAntibioticos.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "patientcare/TFicha_Antibiotico2.h"

#include "report/ReportDocument.h"

TControleAntibioticos::TControleAntibioticos(Transaction &fatura, Transaction *imagens, TDados *dados)
    : Solicitacoes(fatura), m_fatura(fatura), m_imagens(imagens), m_dados(dados)
{
    Solicitacoes.setObjectName(QStringLiteral("Solicitacoes"));
    // Descending DATA makes Primeiro go to the latest request and Ultimo to the oldest. The (1=1)
    // condition filters nothing.
    Solicitacoes.setSelectSql(QStringLiteral("SELECT *\nFROM REL_USO_ANTIBIOTICO\nWHERE (1=1)\nORDER BY DATA DESC"));
    Solicitacoes.setReadOnly(true);
}

// Defined here, where TFicha_Antibiotico2 is complete, so that unique_ptr can delete it.
TControleAntibioticos::~TControleAntibioticos() = default;

void TControleAntibioticos::FormActivate()
{
    // Closing first forces the query to run again, so requests added since the last activation
    // appear.
    Solicitacoes.close();
    Solicitacoes.open();
    const auto titulo = [this](const QString &campo, const QString &texto) {
        // A column that the result lacks is skipped, not treated as an error.
        if (Field *f = Solicitacoes.findField(campo))
            f->setDisplayLabel(texto);
    };
    titulo(QStringLiteral("INDICE"), QStringLiteral("Nº Guia"));
    titulo(QStringLiteral("CPS"), QStringLiteral("Atendimento"));
    titulo(QStringLiteral("PRESCRICAO"), QStringLiteral("Prescrição"));
    titulo(QStringLiteral("DATA"), QStringLiteral("Data"));
    titulo(QStringLiteral("NOMEPAC"), QStringLiteral("Paciente"));
    // Each pass labels six columns of one drug; with i = 2, DOSEDIARIA2 becomes "Dose Diária 2".
    for (int i = 1; i <= 5; ++i) {
        const QString n = QString::number(i);
        titulo(QStringLiteral("ANTIMICROBIANO") + n, QStringLiteral("Antimicrobiano ") + n);
        titulo(QStringLiteral("DOSEDIARIA") + n, QStringLiteral("Dose Diária ") + n);
        titulo(QStringLiteral("VIA") + n, QStringLiteral("Via ") + n);
        titulo(QStringLiteral("TEMPO") + n, QStringLiteral("Tempo ") + n);
        titulo(QStringLiteral("INICIO") + n, QStringLiteral("Início ") + n);
        titulo(QStringLiteral("FINAL") + n, QStringLiteral("Final ") + n);
    }
}

void TControleAntibioticos::Primeiro()
{
    if (Solicitacoes.active())
        Solicitacoes.first();
}

void TControleAntibioticos::Anterior()
{
    if (Solicitacoes.active())
        Solicitacoes.prior();
}

void TControleAntibioticos::Proximo()
{
    if (Solicitacoes.active())
        Solicitacoes.next();
}

void TControleAntibioticos::Ultimo()
{
    if (Solicitacoes.active())
        Solicitacoes.last();
}

TFicha_Antibiotico2 &TControleAntibioticos::Ficha()
{
    if (!m_ficha)
        m_ficha = std::make_unique<TFicha_Antibiotico2>(m_dados, m_fatura, m_imagens);
    return *m_ficha;
}

void TControleAntibioticos::ImprimeClick()
{
    if (!Solicitacoes.active() || Solicitacoes.isEmpty())
        return;
    // The same form serves every print, so both keys must be set again before prepare().
    TFicha_Antibiotico2 &ficha = Ficha();
    ficha.INDICE = Solicitacoes.fieldByName("INDICE").asLargeInt();
    ficha.varcps = Solicitacoes.fieldByName("CPS").asString();
    const ReportDocument documento = ficha.prepare();
    // With no callback set, the prepared document is simply dropped.
    if (Saida)
        Saida(documento, DiretoImpressora);
}

// The program context must already hold its sgbd, because it is dereferenced here.
TControleAntibioticos::TControleAntibioticos()
    : TControleAntibioticos(ContextoSistema::atual().sgbd->TransFatura(), ContextoSistema::atual().sgbd->TransImagens(),
                            ContextoSistema::atual().dados)
{
}
