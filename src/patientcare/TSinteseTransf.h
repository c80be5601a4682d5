#pragma once

#include "data/Dataset.h"
#include "documento/Documento.h"
#include "documento/GuardasDocumento.h"

#include <QString>

#include <functional>
#include <memory>

class Report;
class TDados;
class TFicha_BoletimInterna;
class TFicha_CapaInterna;
class TFicha_Inter;
class TInsTransLeito;
class TRelSinteseTransf;
class Transaction;

// "Síntese de Transferência": the chain of bed movements (INTER4) of one internment, newest
// first, under the attendance's header. A document on the kit: the header is the attendance
// (Paciente), the lines its movements (Inter4), each user action one unit of work, and the
// guards of the lines (rights, discharge, the last movement) a table read afresh per action.
//
// The attendance is opened by its box, never numbered or navigated here, and the header is
// only read: the document base gives the number shown and the words of one not found; its
// movements are read once the attendance is accepted as an internment.
//
// The screen keeps the chain consistent: each movement ends where the next begins and went to
// its bed (FOIPARA), the newest ends at the discharge or stays open, and LEITOS.CODIGOINT marks
// the bed the attendance holds. One instance serves the run; the bed board opens it on a
// patient (w_Paciente, w_PacienteExit(), IncluirLeitoClick()).
//
// The window sets the hooks: MostraColocacao shows the placement dialog modally, Repinta
// shows progress, Imprime previews or prints a report.
//
//   TSinteseTransf s(sgbd.TransFatura(), &dados);
//   s.w_Paciente = "4512";
//   s.w_PacienteExit();            // loads, places a kind-3 attendance without movements
//   s.SpeedButton1Click();         // rebuilds exits and FOIPARA, "Processo Concluido"
class TSinteseTransf : public Documento {
    Q_OBJECT
public:
    TSinteseTransf(Transaction &fatura, TDados *dados, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TSinteseTransf(QObject *parent = nullptr);
    ~TSinteseTransf() override;

    // The attendance box.
    QString w_Paciente;
    // The header and the movement list (newest first).
    Dataset Paciente;
    Dataset Inter4;
    // The start-date question of the grid; off while the first placement is written.
    bool VerificaData = true;
    // The "Direto p/ Impressora" boxes beside "Imprimir Sintese" and "Capa".
    bool DiretoSintese = false;
    bool DiretoCapa = false;

    static constexpr int LinhaWhereInter4 = 5;

    // Whether the attendance box holds a code (the seven attendance buttons follow it).
    bool atendimentoInformado() const { return !w_Paciente.trimmed().isEmpty(); }

    // ---- hooks the window sets
    std::function<void(TInsTransLeito &)> MostraColocacao;
    std::function<void()> Repinta;
    std::function<void(Report &, bool direto)> Imprime;

    // ---- handlers
    void w_PacienteExit();
    void FormActivate();
    void FormHide();
    void IncluirLeitoClick();
    // "Reorganizar Transf.": one attendance, or every open internment with AjustaMapa "S".
    void SpeedButton1Click();
    // "Excluir Movimento" / "&Apagar Registro": the newest movement, with its bed released.
    void ApagarRegistro1Click();
    // "Retirar Data de Saída do Leito".
    void RetirarDataSaidaClick();
    // The author box of the current movement.
    void BotaoAuditoriaClick();
    // "Busca Paciente" and "Busca pelo Mapa de Ocupação" answers.
    void PacienteEscolhido(qint64 atendimento);
    void MapaEscolhido(qint64 atendimento);

    // ---- prints
    void ImprimirSinteseClick();
    void CapaClick();
    void BoletimInternacaoClick();
    void FichaInternamentoClick();
    void CapaInternamentoClick();

    TInsTransLeito &Colocacao();
    TRelSinteseTransf &RelSinteseTransf();

    // What the guards read.
    struct EstadoSintese {
        bool alta = false;
        bool usuario1 = false;
        bool incluir = false, alterar = false, excluir = false;
        int movimentos = 0;
        QString leitoUnico;
    };
    EstadoSintese Estado();

signals:
    void mudouAtendimento();

protected:
    // The attendance's header alone; 0 opens it empty.
    void abre(qint64 atendimento) override;

private:
    void montaGuardas();
    void instalaEventos();
    void validaLeito(Field &f);
    void validaData(Field &f);
    // A movement's exit is not before its entry (user 1 is only warned).
    void confereDatas();
    void novaLinha(Dataset &d);
    qint64 codigo(const QString &texto) const;
    bool abreCabecalho(qint64 atendimento);
    void carregaLista(qint64 atendimento);
    void reselecionaCPS1(qint64 atendimento);
    bool primeiraColocacao();
    void fechaSaidas();
    void reorganiza(qint64 atendimento);
    void atualizaLeito(const QString &sql, const QVariantMap &valores);
    void reabreNoRegistro();
    void exigeEspecialidadeECid();
    QString parametro(const char *nome) const;

    Transaction &m_fatura;
    TDados *m_dados;
    GuardasDocumento<EstadoSintese> m_guardas;
    std::unique_ptr<TInsTransLeito> m_colocacao;
    std::unique_ptr<TRelSinteseTransf> m_relatorio;
    std::unique_ptr<TFicha_Inter> m_fichaInter;
    std::unique_ptr<TFicha_BoletimInterna> m_boletim;
    std::unique_ptr<TFicha_CapaInterna> m_capa;
};
