#pragma once

#include "data/Dataset.h"
#include "data/Query.h"
#include "documento/Documento.h"
#include "documento/GuardasDocumento.h"
#include "registers/ListaDoPacote.h"
#include "ui/AcoesCadastro.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TDados;
class Transaction;

// The kit register ("Cadastro de Kits"): one PACOTE1 row of the main database at a time, its
// seven contents lists (ListaDoPacote: materials, insurer procedures, procedure package,
// procedures, per-professional changes, extra items per insurer, diluents) and the list of
// all kits. QtCore only; TCad_PacoteWindow shows it.
//
// A document on the base: the header is the kit, the lines its contents lists. Navigation
// finds the neighbouring existing code in one query, whatever the gaps. A kit is deleted with its contents and
// barcode units (the foreign keys cascade) once no prescription or stock document uses it.
// Every post of the header or of a list is logged, committed and read again at once.
//
//   TCad_Pacote tela(sgbd.TransFatura(), sgbd.TransZelva(), dados);
//   tela.FormCreate();
//   tela.FormActivate();
//   tela.Acoes.executa(AcoesCadastro::Incluir);
class TCad_Pacote : public Documento {
    Q_OBJECT
public:
    TCad_Pacote(Transaction &transFatura, Transaction &transZelva, TDados &dados, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TCad_Pacote(QObject *parent = nullptr);
    TDados &Dados() const { return m_dados; }
    ~TCad_Pacote() override;

    static constexpr const char *Programa = "Kits";
    // The administration routes, in the order of their boxes, with their captions.
    struct Via {
        const char *campo;
        const char *rotulo;
    };
    static const std::array<Via, 17> Vias;
    static const QStringList &Grupos();
    static const QStringList &Posologias();

    Dataset Pacotes1;
    // Page "Lista de Pacotes - F8": every kit, ordered by a clicked column.
    Dataset ListaPacotes;
    // Specialties of the "Especialidade" box.
    Dataset Especialidades;
    ListaDoPacote Materiais;      // PACOTE2
    ListaDoPacote Convenios;      // PACOTE3
    ListaDoPacote PacoteProc;     // PACOTE4, never shown
    ListaDoPacote Procedimentos;  // PACOTE5
    ListaDoPacote Profissionais;  // PACOTE6
    ListaDoPacote Extras;         // PACOTEEXTRA
    ListaDoPacote Diluentes;      // PACOTE_DILUENTE
    AcoesCadastro Acoes;

    // ---- set-up
    void FormCreate();
    void FormActivate();
    // "Grupo SUS" of the insurer procedures shown (company type "0" or "3").
    bool MostraGrupoSus = false;

    // ---- the header
    qint64 PacoteAtual() const { return NumeroMostrado(); }
    // Shows the kit with this code; false when there is none.
    bool MostraPacote(qint64 pacote) { return Mostra(pacote); }
    // Include and edit put the focus on the name.
    void Incluir() override;
    void Alterar() override;
    // The kit is read again after the save: a new one by the code the database gave it.
    void Gravar() override;
    // F6: asks for a code; a text that is not a whole number is refused, a code without a kit
    // shows nothing.
    void IrParaCodigo() override;
    // "Marcar Todos" (true) and "Desmarcar Todos".
    void MarcaVias(bool marcar);
    // The tube-message box is enabled while "Sonda Enteral" is ticked.
    bool MensagemSondaHabilitada() const;
    void Auditoria();
    // Posts a kit being included before a contents grid is entered.
    void EntraNaGrade();

    // ---- page 1
    void AbreLista();
    void FechaLista() { ListaPacotes.close(); }
    // A title clicked: ordered by that column, or the other way when it already was.
    void OrdenaLista(const QString &campo);
    QString OrdemLista() const { return m_ordemLista; }
    bool ListaDescendente() const { return m_listaDesc; }

    // ---- contents pages: 0 standard, 1 per professional, 2 extra items, 3 diluents, 4 note
    void PaginaConteudoChange(int pagina);
    void OrdenaProfissionais(const QString &campo);
    QString OrdemProfissionais() const { return m_ordemProf; }
    bool ProfissionaisDescendente() const { return m_profDesc; }
    // Leaving the procedure grid with a pending row asks whether to save it.
    void SaiDaGradeProcedimentos();
    // The insurer filter ("Filtar" and "Cancelar Filtro").
    void Filtra(int convenio);
    void CancelaFiltro();
    int ConvenioFiltrado() const { return m_convenioFiltro; }
    QString NomeConvenioFiltrado() const { return m_nomeConvenioFiltro; }
    // Positions the shared insurer list on an insurer (the procedure picker reads it).
    bool PosicionaConvenio(const QVariant &convenio);

    // ---- operations on whole kits (TCad_PacoteOperacoes.cpp)
    // "Copiar Registro": a new kit with the name, codes and contents rows of the one shown.
    void CopiarRegistroClick();
    // "Mudar Codigo de Pacote": the kit and every row of it to a free code, all at once.
    void MudarCodigoClick();
    // "Verificar": procedures, insurer rows and material prices checked, findings told.
    void VerificarClick();
    // "Duplicar para todos os convênios": the current insurer row to every insurer (or one).
    void DuplicarConveniosClick();
    // "Copiar todos os procedimentos paara um convênio".
    void CopiarParaConvenioClick();
    // "Inserir convênio em todos os pacotes".
    void InserirConvenioClick();

    // ---- barcode units, page "Cód. Barra" (TCad_PacoteBarras.cpp)
    // The kit's units, newest first, and the items of the current one.
    Dataset PacoteBarra;
    Dataset PacoteBarraItem;
    void AbrePaginaBarras();
    void FechaPaginaBarras();
    // "Filtrar": the kit's units dated within the period (times included).
    void FiltraBarras(const QDateTime &inicio, const QDateTime &fim);
    // "Importar Mat/Med": one item per unit of quantity of each material, added to the unit;
    // a unit still being typed is saved first.
    void ImportarMatMedClick();
    // Saves the unit being added or edited, without filling it, and reads its (no) items.
    void GravaUnidadeAntesDosItens();
    // Reads an item's barcode with the card reader (prompt: the item's name); the window sets
    // it. Without it an item is written without barcode.
    std::function<std::optional<QString>(const QString &prompt)> LeCodigoDeBarras;

    // What the delete and move refusals read: the kit and the documents that use it.
    struct EstadoPacote {
        qint64 pacote = 0;
        Transaction *fatura = nullptr;
        Transaction *zelva = nullptr;
    };

signals:
    // The window puts the focus on a field of the header ("NOME").
    void focaCampo(const QString &campo);
    // Page of the outer page control to select.
    void selecionaPagina(int pagina);
    // Something shown beside the fields changed (the filter, the list's order).
    void mudou();

protected:
    void abre(qint64 pacote) override;
    // The end warnings, told as information.
    NavegacaoDocumento navegacao() override;
    // A kit a prescription or a stock document uses is not deleted.
    void antesDeExcluir() override;

private:
    void montaCabecalho();
    void montaGuardas();
    // The contents lists and their rules (TCad_PacoteListas.cpp).
    void montaListas();
    void montaMateriais();
    void montaConvenios();
    void montaProcedimentos();
    void montaProfissionais();
    void montaExtras();
    void montaDiluentes();
    void MateriaisCalcFields(Dataset &ds);
    void ConveniosCODIGOAMBValidate(Field &f);

    void cancelaListas();
    void montaBarras();
    void DepoisDeGravarBarras(bool unidade);
    void PacoteBarraItemCODIGOMMValidate(Field &f);
    void PacoteBarraItemCODIGOBARRAValidate(Field &f);
    void abreListasDoCabecalho();
    void Pacotes1AfterInsert(Dataset &ds);
    void Pacotes1AfterPost(Dataset &ds);
    EstadoPacote Estado() const;
    QString usuario() const;

    Transaction &m_fatura;
    Transaction &m_zelva;
    TDados &m_dados;
    GuardasDocumento<EstadoPacote> m_guardas;
    QString m_descricaoCabecalho;
    QString m_ordemLista = QStringLiteral("PACOTE");
    bool m_listaDesc = false;
    QString m_ordemProf;
    bool m_profDesc = false;
    int m_paginaConteudo = 0;
    int m_convenioFiltro = 0;
    QString m_nomeConvenioFiltro;
    // The computed columns' statements, prepared once for every row shown.
    std::unique_ptr<Query> m_preco;
    std::unique_ptr<Query> m_ativo;
    bool m_importando = false;
};
