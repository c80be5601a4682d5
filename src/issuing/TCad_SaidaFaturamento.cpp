// The exit screen's side of the posting to the patient's bill: what the posting reads off the
// screen, and the screen's names of its steps.

#include "issuing/TCad_Saida.h"

#include "issuing/FaturamentoSaida.h"

std::unique_ptr<FaturamentoSaida> TCad_Saida::criaFaturamento()
{
    const auto parametros = [this] {
        FaturamentoSaida::Parametros p;
        p.estoque = Estoque;
        p.unidadePadrao = UnidadeNegocioPadrao;
        p.unidadeEscolhida = UnidadeNegocio;
        p.unidadePelaAla = Config.UnidNegALA == u"S";
        p.unidadePelaEspecialidade = Config.UNEspecialidadeTratamento == u"S";
        p.matMedSus = Config.matmedCpsSUS == u"S";
        p.gravaValorNaSaida = Config.GravarValordoItemNaSaida == u"S";
        return p;
    };
    return std::make_unique<FaturamentoSaida>(
        m_dados, Saida1, parametros,
        [this](const QVariant &atual, const QVariant &ccustoLinha, const QVariant &unMatMed) {
            return ColocaUnNegocio(atual, ccustoLinha, unMatMed);
        });
}

void TCad_Saida::LancaConta()
{
    m_faturamento->LancaConta();
}

void TCad_Saida::LancaItensExtras()
{
    m_faturamento->LancaItensExtras();
}

Decimal TCad_Saida::PegaPrecoMatMed(const QString &codigo)
{
    return m_faturamento->PegaPrecoMatMed(codigo);
}

void TCad_Saida::LancaCompletaCirurgico()
{
    m_faturamento->LancaCompletaCirurgico();
}

QString TCad_Saida::TipoEmpresa()
{
    return m_faturamento->TipoEmpresa();
}
